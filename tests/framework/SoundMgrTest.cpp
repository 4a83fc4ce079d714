/*
 * Checks the sound manager against a recording audio backend, so what would be heard is read from
 * a list of events. A test takes a mark, makes its calls and looks at the events after that mark.
 * Time is virtual and stands still unless a test moves it, which makes the repeat window exact.
 * The manager reads its switches when it is first made, so stored values have to be written before
 * that.
 */
#include "framework/kvSoundMgr.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Reset.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::AudioOp;

class SoundMgr : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test meets the manager as a fresh process does: not made yet, switches unread.
        eng::resetAll();
        eng::Settings::resetInstance();
        eng::AudioEngine::recorder().clear();
        eng::Clock::useVirtual(eng::Clock::parseLocal("2014-03-01 09:00:00"));
    }
    // The switches written here are not the next test's.
    void TearDown() override {
        eng::Settings::resetInstance();
        eng::resetAll();
        // The system clock comes back last, after the manager and its players are gone.
        eng::Clock::useSystem();
    }

    // The switches as stored before the manager first reads them.
    kvSoundMgr* start(const char* music = nullptr, const char* effects = nullptr) {
        // Null leaves the key unset, which is how a test gets the default.
        if (music)
            eng::Settings::getInstance()->setStringForKey("BgSound", music);
        if (effects)
            eng::Settings::getInstance()->setStringForKey("EfSound", effects);
        return kvSoundMgr::instance();
    }
    eng::RecordingAudioBackend& audio() { return eng::AudioEngine::recorder(); }
    // Pass a mark as the second argument to leave out earlier events, such as the preloads made
    // when the manager is created.
    int count(AudioOp op, size_t since = 0) {
        int n = 0;
        const auto& events = audio().events();
        for (size_t i = since; i < events.size(); ++i)
            n += events[i].op == op;
        return n;
    }
    // The clock counts nanoseconds: 0.012 s becomes 12,000,000.
    static void later(double seconds) { eng::Clock::advance(static_cast<std::int64_t>(seconds * 1e9)); }
};

TEST_F(SoundMgr, SetUpPreloadsEveryEffectAndReadsTheSwitches) {
    kvSoundMgr* sound = start("false", nullptr);
    EXPECT_FALSE(sound->GetBgSoundOpt());
    EXPECT_TRUE(sound->GetEfSoundOpt()); // default on
    std::vector<std::string> preloaded;
    for (const auto& e : audio().events())
        if (e.op == AudioOp::PreloadEffect)
            preloaded.push_back(e.path);
    ASSERT_EQ(preloaded.size(), 60u);
    EXPECT_EQ(preloaded[0], "sounds/SE_ATTACK_FIRING.wav");
    // Entries 0 and 39 name the same file, and it is preloaded once for each, so the 60 events
    // follow the table's positions and not the distinct files.
    EXPECT_EQ(preloaded[39], "sounds/SE_ATTACK_FIRING.wav");
    EXPECT_EQ(preloaded[47], "sounds/SE_OK.wav");
    EXPECT_EQ(preloaded[59], "sounds/SE_MATCH_MAKE.wav");
    sound->initSoundMgr(); // application start runs it again: same state
    EXPECT_EQ(sound->getPlayerCount(), 0u);
    EXPECT_FALSE(sound->GetBgSoundOpt());
}

// Everything is put in upper case except a leading sounds folder and the extension after the last
// dot, which become lower case. So "voice/a.b.WAV" gives "VOICE/A.B.wav": the first dot does not
// start the extension.
TEST_F(SoundMgr, PathsAreBroughtToFileCase) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"sounds/SE_OK.wav", "sounds/SE_OK.wav"},
        {"Sounds/se_ok.WAV", "sounds/SE_OK.wav"},
        {"SOUNDS/SE_OK.wav", "sounds/SE_OK.wav"},
        {"voice/a.b.WAV", "VOICE/A.B.wav"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kvSoundMgr::normalisePath(c.in), c.out) << c.in;
}

TEST_F(SoundMgr, EffectResults) {
    kvSoundMgr* sound = start();
    size_t mark = audio().mark();
    unsigned int id = sound->playSE(SE_OK, false);
    // The result has three meanings: 2 or more is a started effect, 1 means effects are switched
    // off, and 0 means the call was dropped as a repeat or an unknown id.
    EXPECT_GE(id, 2u);
    EXPECT_EQ(sound->playSE(SE_OK, true), 0u); // same frame: a repeat
    EXPECT_EQ(sound->playSE(99, false), 0u);   // outside the table: ignored
    EXPECT_EQ(sound->playSE(-1, false), 0u);
    EXPECT_EQ(audio().effectsPlayed(mark), (std::vector<std::string>{"sounds/SE_OK.wav"}));
    for (const auto& e : audio().events()) {
        if (e.op == AudioOp::PlayEffect) {
            EXPECT_FALSE(e.loop); // every effect plays once
        }
    }
    sound->SetEfSoundOpt(false);
    later(1);
    EXPECT_EQ(sound->playSE(SE_BACK, false), 1u);
    EXPECT_EQ(sound->playSE("sounds/SE_BACK.wav", false), 1u);
    // Calls made while switched off add no player; the one counted here was started before.
    EXPECT_EQ(sound->getPlayerCount(), 1u);
}

TEST_F(SoundMgr, RepeatsWithinTheWindowAreDroppedByPath) {
    kvSoundMgr* sound = start();
    size_t mark = audio().mark();
    sound->playSE(SE_CARD_SLIDE, false);
    later(0.012);
    EXPECT_EQ(sound->playSE(SE_CARD_SLIDE, false), 0u);
    // The dropped call at 0.012 s does not restart the window. If it did, this call, 0.002 s
    // later, would be dropped too.
    later(0.002); // 0.014 s after the first
    EXPECT_GE(sound->playSE(SE_CARD_SLIDE, false), 2u);
    // Ids 0 and 39 are one file.
    later(1);
    sound->playSE(SE_ATTACK_FIRING, false);
    // The ids differ but the file is the same, so this counts as a repeat: the window compares
    // paths.
    EXPECT_EQ(sound->playSE(SE_ATTACK_FIRING_2, false), 0u);
    // Two different files outside the table both play.
    EXPECT_GE(sound->playSE("sounds/SE_EXTRA_A.wav", false), 2u);
    EXPECT_GE(sound->playSE("sounds/SE_EXTRA_B.wav", false), 2u);
    // Two card slides, one attack and the two extra files make five; the dropped calls leave no
    // event.
    EXPECT_EQ(audio().effectsPlayed(mark).size(), 5u);
    // A new virtual clock starts again at 0: a player started before it is no repeat.
    sound->playSE(SE_BACK, false);
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-03-01 09:00:00"));
    EXPECT_GE(sound->playSE(SE_BACK, false), 2u);
}

TEST_F(SoundMgr, AtMostFourteenPlayersOldestDestroyedFirst) {
    kvSoundMgr* sound = start();
    unsigned int first = sound->playSE(0, false);
    // The clock does not move here, so each call needs a different file or it would be dropped as
    // a repeat.
    for (int id = 1; id < 14; ++id)
        sound->playSE(id, false);
    EXPECT_EQ(sound->getPlayerCount(), 14u);
    size_t mark = audio().mark();
    EXPECT_TRUE(eng::AudioEngine::isEffectActive(first));
    sound->playSE(20, false);
    EXPECT_EQ(sound->getPlayerCount(), 14u);
    // The oldest player went, and its effect with it.
    EXPECT_FALSE(eng::AudioEngine::isEffectActive(first));
    sound->pauseAllSE();
    // Each of the 14 players sends its own call to the backend, so the count also shows how many
    // players are left.
    EXPECT_EQ(count(AudioOp::PauseAllEffects, mark), 14);
    sound->resumeAllSE();
    EXPECT_EQ(count(AudioOp::ResumeAllEffects, mark), 14);
    sound->stopAllSE();
    EXPECT_EQ(sound->getPlayerCount(), 0u);
}

TEST_F(SoundMgr, SwitchedOffEffectsLeavePauseAndStopAlone) {
    kvSoundMgr* sound = start();
    sound->playSE(SE_OK, false);
    sound->SetEfSoundOpt(false);
    size_t mark = audio().mark();
    sound->pauseAllSE();
    sound->resumeAllSE();
    sound->stopAllSE();
    // An unchanged mark means no event at all was recorded, so the effect started earlier is
    // neither paused nor stopped.
    EXPECT_EQ(audio().mark(), mark);
    EXPECT_EQ(sound->getPlayerCount(), 1u);
}

TEST_F(SoundMgr, MusicIsNotRestartedByARepeatedRequest) {
    kvSoundMgr* sound = start();
    size_t mark = audio().mark();
    sound->playBGM("BGM_MAIN_THEME.mp3", true);
    sound->playBGM("BGM_MAIN_THEME.mp3", true);
    EXPECT_EQ(count(AudioOp::PlayMusic, mark), 1);
    EXPECT_EQ(audio().musicState(), eng::RecordingAudioBackend::MusicState::Playing);
    sound->stopBGM();
    // Stopping clears the current music but keeps the last request. The cleared name is what lets
    // the same file start again below instead of being taken for a repeat.
    EXPECT_EQ(sound->getCurrentBGM(), "");
    EXPECT_EQ(sound->getLastBGMRequest(), "BGM_MAIN_THEME.mp3");
    sound->playBGM("BGM_MAIN_THEME.mp3", true);
    EXPECT_EQ(count(AudioOp::PlayMusic, mark), 2);
}

TEST_F(SoundMgr, MusicSwitchReplaysTheLastRequestLooping) {
    kvSoundMgr* sound = start("false", nullptr);
    size_t mark = audio().mark();
    // The request is remembered although nothing plays. It asks for no loop, yet the replay on
    // switching on loops.
    sound->playBGM("BGM_HOME.mp3", false);
    EXPECT_EQ(count(AudioOp::PlayMusic, mark), 0);
    sound->SetBgSoundOpt(true);
    ASSERT_EQ(count(AudioOp::PlayMusic, mark), 1);
    EXPECT_EQ(audio().musicPath(), "BGM_HOME.mp3");
    EXPECT_TRUE(audio().events().back().loop);
    // The default passed is the opposite of the expected value, so a key that was never stored
    // would fail the test.
    EXPECT_TRUE(eng::Settings::getInstance()->getBoolForKey("BgSound", false));
    // Switching off keeps the music playing until it is stopped.
    sound->SetBgSoundOpt(false);
    EXPECT_EQ(audio().musicState(), eng::RecordingAudioBackend::MusicState::Playing);
    EXPECT_FALSE(eng::Settings::getInstance()->getBoolForKey("BgSound", true));
    // With no request left, switching on plays nothing.
    size_t later = audio().mark();
    sound->SetBgSoundOpt(true);
    EXPECT_EQ(count(AudioOp::PlayMusic, later), 0);
}

TEST_F(SoundMgr, SwitchesArePersistedAndFlushedOnlyOnChange) {
    auto backend = std::make_unique<eng::MemorySettingsBackend>();
    // The raw pointer is taken before the move, since ownership then passes to the settings. It is
    // valid only as long as they keep this backend.
    eng::MemorySettingsBackend* store = backend.get();
    eng::Settings::getInstance()->setBackend(std::move(backend));
    kvSoundMgr* sound = start();
    // Counted after the manager is made, so a flush during its set-up does not disturb the
    // comparison.
    int flushes = store->flushCount();
    sound->SetEfSoundOpt(true); // no change
    EXPECT_EQ(store->flushCount(), flushes);
    sound->SetEfSoundOpt(false);
    EXPECT_EQ(store->flushCount(), flushes + 1);
    EXPECT_EQ(store->snapshot().at("EfSound"), "false");
}

} // namespace
