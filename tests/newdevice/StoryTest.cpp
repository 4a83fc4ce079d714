// Scene 46 on the virtual clock: stepping by taps and NEXT, PREV, a held touch, SKIP, the music of
// the steps, the end routing and the time scale whatever way the story is left.
#include "support/NewDeviceEnv.h"

#include "framework/kvSceneChangeMgr.h"
#include "front/kvStoryStepper.h"
#include "front/kvTutorialSceneLayer.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Ref.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr eng::Point kScreen{320, 600}; // away from every button

class Story : public ::testing::Test {
protected:
    NewDeviceEnv s;
    // A counted reference that keeps the layer alive for the test's checks even after the scene is
    // left, so a test that needs the layer gone has to reset it first.
    eng::RefPtr<kvTutorialSceneLayer> layer;

    // Adds stories 7, 8 and 9 with 3, 8 and 1 steps and no music of their own. Tests that open
    // story 1 or 2 rely on rows that are not inserted here.
    void SetUp() override {
        s.writeStory("TEST_STORY_3.ccbi", 3);
        s.writeStory("TEST_STORY_8.ccbi", 8);
        s.writeStory("TEST_STORY_1.ccbi", 1);
        s.editDatabase(
            "INSERT INTO BattleData_Scenario (idx, ChapterNumber, ChapterTitle, CCBI, Ani1, Ani2, Ani3,"
            " BGM1, BGM2, BGM3) VALUES"
            " (7, 'T', 'Three', 'TEST_STORY_3.ccbi', '', '', '', '', '', ''),"
            " (8, 'T', 'Eight', 'TEST_STORY_8.ccbi', '', '', '', '', '', ''),"
            " (9, 'T', 'One', 'TEST_STORY_1.ccbi', '', '', '', '', '', '');");
    }
    // Has to come first in a test, since stepper(), buttons() and waitStep() all go through the
    // layer found here.
    void open(int story) {
        s.goTo(SCENE_TUTORIAL, story);
        layer = s.harness.findFirst<kvTutorialSceneLayer>();
        ASSERT_NE(layer.get(), nullptr);
    }
    kvStoryStepper* stepper() const { return layer->getStepper(); }
    // PREV, NEXT, SKIP enabled.
    std::vector<bool> buttons() const {
        return {layer->getPrevButton()->isEnabled(), layer->getNextButton()->isEnabled(),
                layer->getSkipButton()->isEnabled()};
    }
    // Waits for the step to finish, not just to begin: NEXT is off while a step plays, so the
    // number alone would not show that the next input is accepted.
    void waitStep(int step) {
        ASSERT_TRUE(s.harness.runUntil(
            [&] { return stepper()->currentStep() == step && layer->getNextButton()->isEnabled(); }, 5))
            << "step " << stepper()->currentStep();
    }
};

using B = std::vector<bool>;

TEST_F(Story, TapsNextAndPrevStepWithTheButtonsOffWhileAStepPlays) {
    open(7);
    EXPECT_EQ(buttons(), (B{false, false, true})); // step 1 plays
    waitStep(1);
    EXPECT_EQ(buttons(), (B{false, true, true}));
    layer->pressedNextBtn(layer->getNextButton());
    EXPECT_EQ(buttons(), (B{false, false, false}));
    EXPECT_FALSE(layer->isTouchEnabled()); // a button's step takes no taps
    waitStep(2);
    EXPECT_EQ(buttons(), (B{true, true, true}));

    layer->pressedPrevBtn();
    EXPECT_TRUE(stepper()->isReverse());
    EXPECT_EQ(buttons(), (B{false, false, false}));
    waitStep(1);
    EXPECT_EQ(buttons(), (B{false, true, true}));
    layer->pressedPrevBtn(); // nothing below step 2
    EXPECT_EQ(buttons(), (B{false, true, true}));

    // A tap does what NEXT does. The single frame lets the touch be handled before the buttons are
    // read.
    s.harness.tap(kScreen);
    s.harness.step();
    EXPECT_EQ(buttons(), (B{false, false, false}));
    waitStep(2);
    s.harness.tap(kScreen);
    waitStep(3);
    // On the last step nothing is left to skip, so SKIP goes off, while NEXT stays on because it
    // now ends the story.
    EXPECT_EQ(buttons(), (B{true, true, false}));
    EXPECT_FALSE(layer->getNextGroup()->isVisible());
    EXPECT_TRUE(layer->getEndGroup()->isVisible());
    EXPECT_EQ(s.timeScale(), 1.0f);
}

TEST_F(Story, AHeldTouchChainsAtTheRisingSpeedAndTheReleaseSlowsItDown) {
    open(8);
    waitStep(1);
    s.harness.touchDown(1, kScreen);
    std::vector<float> scales;
    // Samples the time scale on each pass and keeps a value only when it differs from the one
    // before, which gives the list of speeds without depending on how long each one lasts.
    ASSERT_TRUE(s.harness.runUntil(
        [&] {
            const float scale = s.timeScale();
            if (scales.empty() || scales.back() != scale)
                scales.push_back(scale);
            return scale == 3.0f;
        },
        10));
    // Each value closes 30% of the gap to 3: 1 + 0.3 × 2 = 1.6, then 1.6 + 0.3 × 1.4 = 2.02, and
    // so on to 2.7647. The next would be about 2.835, but the speed goes straight to 3 there,
    // which is why the exact compare above can end the wait.
    const float expected[] = {1.0f, 1.6f, 2.02f, 2.314f, 2.5198f, 2.6639f, 2.7647f, 3.0f};
    ASSERT_EQ(scales.size(), std::size(expected));
    for (size_t i = 0; i < scales.size(); ++i)
        EXPECT_NEAR(scales[i], expected[i], 1e-3) << i;
    EXPECT_GT(stepper()->currentStep(), 3); // the steps chained by themselves
    s.harness.touchUp(1, kScreen);
    s.harness.step();
    EXPECT_FALSE(stepper()->isHeld());
    // The scale has to come back to exactly 1, whereas the stepper's own speed need only be within
    // 0.01 above it.
    ASSERT_TRUE(s.harness.runUntil([&] { return s.timeScale() == 1.0f; }, 10));
    EXPECT_LT(stepper()->speed(), 1.01f);
}

TEST_F(Story, ATouchReleasedWithinHalfASecondChangesNoSpeed) {
    open(8);
    waitStep(1);
    s.harness.touchDown(1, kScreen);
    s.harness.advance(0.4);
    s.harness.touchUp(1, kScreen);
    // Checked frame by frame for 120 frames, so even a short rise in speed after the release would
    // fail.
    for (int frame = 0; frame < 120; ++frame) {
        s.harness.step();
        ASSERT_EQ(s.timeScale(), 1.0f) << frame;
    }
    EXPECT_EQ(stepper()->currentStep(), 2); // one step, no chain after the release
}

TEST_F(Story, HoldingThroughTheLastStepStopsThereAtNormalSpeed) {
    open(7);
    waitStep(1);
    s.harness.touchDown(1, kScreen);
    ASSERT_TRUE(s.harness.runUntil([&] { return layer->getEndGroup()->isVisible(); }, 10));
    EXPECT_EQ(stepper()->currentStep(), 3);
    EXPECT_EQ(s.timeScale(), 1.0f);
    EXPECT_EQ(stepper()->speed(), 1.0f);
    s.harness.advance(1.0); // still held: nothing speeds up past the end
    EXPECT_EQ(s.timeScale(), 1.0f);
    // Letting go after the end must not start a change of speed either.
    s.harness.touchUp(1, kScreen);
    s.harness.advance(1.0);
    EXPECT_EQ(s.timeScale(), 1.0f);
}

TEST_F(Story, SkipChainsAtTripleSpeedToTheLastStep) {
    open(7);
    waitStep(1);
    layer->pressedSkipBtn();
    EXPECT_EQ(s.timeScale(), 3.0f);
    // SKIP sets the time scale directly and leaves the stepper's speed at 1, so the two values
    // have to be checked apart.
    EXPECT_EQ(stepper()->speed(), 1.0f);
    EXPECT_EQ(buttons(), (B{false, false, false}));
    s.harness.advance(0.5);
    EXPECT_EQ(s.timeScale(), 3.0f);
    waitStep(3);
    EXPECT_EQ(buttons(), (B{true, true, false}));
    EXPECT_TRUE(layer->getEndGroup()->isVisible());
    EXPECT_EQ(s.timeScale(), 1.0f);
}

TEST_F(Story, AOneStepStoryEndsWithTheNextTap) {
    open(9);
    waitStep(1);
    // The first step is also the last: there is nothing to go back to and nothing to skip, so only
    // NEXT is on.
    EXPECT_EQ(buttons(), (B{false, true, false}));
    EXPECT_TRUE(layer->getEndGroup()->isVisible());
    s.harness.tap(kScreen);
    s.harness.step();
    // Once the ending has begun, touches and all three buttons are off, so further taps cannot
    // step or end the story again.
    EXPECT_FALSE(layer->isTouchEnabled());
    EXPECT_EQ(buttons(), (B{false, false, false}));
}

TEST_F(Story, MusicStartsWithTheDefaultAndChangesAtItsStepOnly) {
    open(2); // step 3 has two music pairs; the later one plays
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_DEFAULT.mp3");
    waitStep(1);
    layer->pressedNextBtn(layer->getNextButton());
    waitStep(2);
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_DEFAULT.mp3");
    layer->pressedNextBtn(layer->getNextButton());
    // Read straight after the press with no frame run: the music changes as step 3 starts, not
    // when it finishes.
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_PACT.mp3");
    waitStep(3);
    layer->pressedPrevBtn();
    waitStep(2);
    // Step 2 has no entry in the map, so going back to it leaves the music of step 3 playing.
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_PACT.mp3");
    // Both pairs of step 3 share one key, hence a single entry.
    EXPECT_EQ(stepper()->musicMap().size(), 1u);
}

TEST(StoryMusicMap, OnlyPlainFileNamesAtRealStepsAndTheLaterPairWins) {
    kvStoryStepper::Row row;
    row.steps[0] = "2", row.music[0] = "A.mp3";
    row.steps[1] = "2", row.music[1] = "B.mp3";
    // Step 0 is not a real step, so this pair is dropped.
    row.steps[2] = "0", row.music[2] = "C.mp3";
    EXPECT_EQ(kvStoryStepper::musicMapOf(row), (std::map<int, std::string>{{2, "sounds/B.mp3"}}));
    // A refused name must not erase the earlier pair for the same step: A.mp3 stays in place.
    for (const char* name : {"../B.mp3", "/B.mp3", "a\\b.mp3", "x/../../B.mp3", ""}) {
        row.music[1] = name;
        EXPECT_EQ(kvStoryStepper::musicMapOf(row), (std::map<int, std::string>{{2, "sounds/A.mp3"}})) << name;
    }
    // The length of 10 keeps the embedded zero byte and the text after it. Built from the literal
    // alone, the string would stop at "B.mp3", a valid name, and test nothing.
    row.music[1] = std::string("B.mp3\0.ogg", 10);
    EXPECT_EQ(kvStoryStepper::musicMapOf(row).at(2), "sounds/A.mp3");
    // An empty step and one that is not a number are both dropped, and the third pair still has
    // step 0, so nothing remains.
    row.steps[0] = "", row.steps[1] = "x";
    EXPECT_TRUE(kvStoryStepper::musicMapOf(row).empty());
}

struct RouteRow {
    int story;
    int gotoUpdate; // -1: absent
    int scene;
};

class StoryRoute : public Story, public ::testing::WithParamInterface<RouteRow> {};

TEST_P(StoryRoute, TheEndLeadsByTheStoryNumber) {
    const RouteRow row = GetParam();
    // With -1 the key is not written, so the row covers the setting's absence rather than a stored
    // value.
    if (row.gotoUpdate >= 0)
        eng::Settings::getInstance()->setIntegerForKey("gotoUpdate", row.gotoUpdate);
    open(row.story);
    // Pressed while step 1 is still playing, when SKIP is the one button that is on.
    layer->pressedSkipBtn();
    ASSERT_TRUE(s.harness.runUntil([&] { return layer->getEndGroup()->isVisible(); }, 10));
    layer->pressedNextBtn(layer->getNextButton());
    s.harness.advance(0.4);
    EXPECT_EQ(s.scene(), SCENE_TUTORIAL); // the fade runs for 0.5 s first
    ASSERT_TRUE(s.harness.runUntil([&] { return s.scene() == row.scene; }, 2));
}

// Story 1 depends on the setting: 1 leads to the tutorial title, while 0 and an absent key both
// lead to the title. Story 2 leads to the goddess selection.
INSTANTIATE_TEST_SUITE_P(Rows, StoryRoute,
                         ::testing::Values(RouteRow{1, 1, SCENE_TUTORIAL_TITLE}, RouteRow{1, 0, SCENE_TITLE},
                                           RouteRow{1, -1, SCENE_TITLE},
                                           RouteRow{2, -1, SCENE_GODDESS_SELECT}));

TEST_F(Story, LeavingWhileHeldReturnsTheGameToNormalSpeed) {
    open(8);
    waitStep(1);
    s.harness.touchDown(1, kScreen);
    // Stops part-way up the rise, at 2.02 or just above, so the speed is still climbing when the
    // scene changes.
    ASSERT_TRUE(s.harness.runUntil([&] { return s.timeScale() > 2.0f; }, 5));
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, true, 0.2f, true);
    s.harness.advance(0.5);
    // Drops the test's own reference, which would otherwise keep the layer alive past its scene
    // and hide what its destruction does to the time scale.
    layer.reset();
    EXPECT_EQ(s.timeScale(), 1.0f);
    s.harness.advance(2.0); // no speed timer is left to raise it again
    EXPECT_EQ(s.timeScale(), 1.0f);
    s.harness.touchUp(1, kScreen);
}

class StoryUnreadable : public Story, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoryUnreadable, EndsTheStoryAsItsEndWould) {
    // A readable story outside the resource folders, which a name with ".." or "/" would reach.
    s.writeStory("../OUTSIDE_STORY.ccbi", 3);
    // The absolute path depends on the test's own root folder, known only at run time, so the
    // parameter list carries a marker that is replaced here.
    const std::string name =
        std::string(GetParam()) == "<absolute>" ? s.env.box.root() + "OUTSIDE_STORY.ccbi" : GetParam();
    // Story 1 is used because, with gotoUpdate unset, its normal end leads to SCENE_TITLE, the
    // scene awaited below.
    s.editDatabase("UPDATE BattleData_Scenario SET CCBI = '" + name + "' WHERE idx = 1;");
    open(1);
    EXPECT_EQ(stepper()->storyRoot(), nullptr);
    // No tap or button is used: the story has to end by itself when its file cannot be loaded.
    ASSERT_TRUE(s.harness.runUntil([&] { return s.scene() == SCENE_TITLE; }, 2));
}

// One file that does not exist, and one that does exist but is named by a relative and by an
// absolute path out of the resource folders.
INSTANTIATE_TEST_SUITE_P(Names, StoryUnreadable,
                         ::testing::Values("NO_SUCH_STORY.ccbi", "../OUTSIDE_STORY.ccbi", "<absolute>"));

} // namespace
