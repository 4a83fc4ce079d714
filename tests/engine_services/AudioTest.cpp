/*
 * Checks AudioEngine through the events that a recording backend keeps. Each test starts with a
 * virtual clock at zero, no shared engine, an empty recorder and a sandbox that holds one effect
 * and one music file. The tests then play, pause and stop through engine objects and compare ids,
 * state queries and recorded events. Ids and the recorder are shared between engines, so the tests
 * compare ids with one another instead of expecting fixed numbers.
 */
#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/storage/FileUtils.h"
#include "eng/time/Clock.h"
#include "support/Sandbox.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace eng;

namespace {
struct AudioFixture : ::testing::Test {
    Sandbox box;
    void SetUp() override {
        Clock::useVirtual(0);
        // Earlier tests of the process leave their events in the shared recorder.
        AudioEngine::destroyInstance();
        // Cleared after the engine is destroyed, so that events recorded by the destruction go
        // too.
        AudioEngine::recorder().clear();
        FileUtils::getInstance()->setPackageRoot(box.root());
        // A few bytes are enough for a file to count as present; sounds/none.wav is not written,
        // so it is the missing one.
        Sandbox::writeFile(box.root() + "sounds/SE_OK.wav", "RIFF");
        Sandbox::writeFile(box.root() + "sounds/BGM.mp3", "ID3");
    }
    RecordingAudioBackend& log() { return AudioEngine::recorder(); }
};
} // namespace

TEST_F(AudioFixture, IdsStartAtTwoAndMissingFilesStillPlay) {
    // The sequence is process-wide: its first id is checked in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test binary afresh for the child, so no earlier effect has
    // used up ids there. Exit code 0 means that the first id was 2.
    EXPECT_EXIT(std::exit(AudioEngine().playEffect("sounds/SE_OK.wav") == 2u ? 0 : 1),
                ::testing::ExitedWithCode(0), "");
    AudioEngine* a = AudioEngine::getInstance();
    const unsigned int first = a->playEffect("sounds/SE_OK.wav");
    Clock::advance(16666667);
    const unsigned int second = a->playEffect("sounds/none.wav", true);
    EXPECT_GE(first, 2u);
    EXPECT_EQ(second, first + 1);
    a->preloadEffect("sounds/none.wav");
    const auto& ev = log().events();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].op, AudioOp::PlayEffect);
    EXPECT_FALSE(ev[0].missing);
    EXPECT_EQ(ev[0].timeNanos, 0);
    EXPECT_TRUE(ev[1].missing);
    EXPECT_TRUE(ev[1].loop);
    EXPECT_EQ(ev[1].timeNanos, 16666667);
    EXPECT_EQ(ev[1].id, second);
    EXPECT_TRUE(ev[2].missing);
    // 16666667 ns is 0.0167 s, which is shown rounded as 0.017.
    EXPECT_EQ(RecordingAudioBackend::describe(ev[1]),
              "0.017 p" + std::to_string(a->playerNumber()) +
                  " playEffect sounds/none.wav loop id=" + std::to_string(second) + " missing");
    EXPECT_EQ(log().countPlayed("sounds/SE_OK.wav"), 1);
}

TEST_F(AudioFixture, UnknownIdsAreIgnored) {
    AudioEngine* a = AudioEngine::getInstance();
    const unsigned int id = a->playEffect("sounds/SE_OK.wav");
    // Ids begin at 2, so 0 and 1 never name an effect; -1 becomes the largest unsigned value.
    for (unsigned int bogus : {0u, 1u, static_cast<unsigned int>(-1), 999u})
        a->stopEffect(bogus);
    EXPECT_TRUE(AudioEngine::isEffectActive(id));
    a->stopEffect(id);
    a->stopEffect(id);
    EXPECT_FALSE(AudioEngine::isEffectActive(id));
}

TEST_F(AudioFixture, PlayersActOnTheirOwnEffects) {
    auto p1 = std::make_unique<AudioEngine>();
    auto p2 = std::make_unique<AudioEngine>();
    const unsigned int e1 = p1->playEffect("sounds/SE_OK.wav");
    const unsigned int e2 = p2->playEffect("sounds/SE_OK.wav");
    p1->pauseAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectPaused(e1));
    EXPECT_FALSE(AudioEngine::isEffectPaused(e2));
    p1->resumeAllEffects();
    EXPECT_FALSE(AudioEngine::isEffectPaused(e1));
    p2->stopAllEffects();
    EXPECT_TRUE(AudioEngine::isEffectActive(e1));
    EXPECT_FALSE(AudioEngine::isEffectActive(e2));
    // Any player may stop an effect by id; destroying a player while its effect plays is allowed.
    const unsigned int e3 = p1->playEffect("sounds/SE_OK.wav");
    p2->stopEffect(e3);
    EXPECT_FALSE(AudioEngine::isEffectActive(e3));
    // e3 has already stopped but e1 still plays, so what ends e1 is the destruction of its player.
    p1.reset();
    EXPECT_FALSE(AudioEngine::isEffectActive(e1));
    // The first two events are the plays of e1 and e2. Their engines were built one after the
    // other, so the player numbers are consecutive.
    EXPECT_EQ(log().events().front().player + 1, log().events()[1].player);
}

TEST_F(AudioFixture, MusicStates) {
    using M = RecordingAudioBackend::MusicState;
    AudioEngine* a = AudioEngine::getInstance();
    // Each step starts from the state that the one before it left, so the order matters: resume
    // works after a pause but not after a stop.
    struct Step {
        void (*call)(AudioEngine*);
        bool playing;
        M state;
    } steps[] = {
        {[](AudioEngine* e) { e->pauseBackgroundMusic(); }, false, M::Stopped},
        {[](AudioEngine* e) { e->playBackgroundMusic("sounds/BGM.mp3", true); }, true, M::Playing},
        {[](AudioEngine* e) { e->pauseBackgroundMusic(); }, false, M::Paused},
        {[](AudioEngine* e) { e->resumeBackgroundMusic(); }, true, M::Playing},
        {[](AudioEngine* e) { e->stopBackgroundMusic(); }, false, M::Stopped},
        {[](AudioEngine* e) { e->resumeBackgroundMusic(); }, false, M::Stopped},
        {[](AudioEngine* e) { e->playBackgroundMusic("sounds/BGM.mp3"); }, true, M::Playing},
        {[](AudioEngine* e) { e->end(); }, false, M::Stopped},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].call(a);
        EXPECT_EQ(a->isBackgroundMusicPlaying(), steps[i].playing) << i;
        EXPECT_EQ(log().musicState(), steps[i].state) << i;
    }
    EXPECT_EQ(log().musicPath(), "sounds/BGM.mp3");
    // Volumes are clamped to the range 0 to 1, so 1.5 reads back as 1 and -1 as 0.
    a->setBackgroundMusicVolume(1.5f);
    a->setEffectsVolume(-1.0f);
    EXPECT_EQ(a->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(a->getEffectsVolume(), 0.0f);
    EXPECT_EQ(log().events().back().op, AudioOp::SetEffectsVolume);
}
