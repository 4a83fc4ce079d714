// Scene 38 on the virtual clock: which story a stage and a timing give, where each end leads, the
// end button, and the time scale whatever way the story is left. The stepping itself is shared
// with the tutorial story and tested there.
#include "support/NewDeviceEnv.h"

#include "HostActivity.h"

#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvStoryStepper.h"
#include "front/kvTutorialBattleScene.h"
#include "world/kvDramaSceneLayer.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Ref.h"
#include "eng/node/MenuItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr eng::Point kScreen{320, 600}; // away from every button

class StoryPlayer : public ::testing::Test {
protected:
    NewDeviceEnv s;
    eng::RefPtr<kvDramaSceneLayer> layer;

    void SetUp() override {
        s.writeStory("TEST_STORY_2.ccbi", 2);
        // Stage 1103 tells story 21 before and 22 after; 1104's after-story is the redirected one;
        // 1105 names a story whose layout is missing, 1106 one whose name is not plain.
        s.editDatabase(
            "INSERT INTO BattleData_Scenario (idx, ChapterNumber, ChapterTitle, CCBI, Ani1, Ani2, Ani3,"
            " BGM1, BGM2, BGM3, NeedUpdate) VALUES"
            " (21, 'C', 'Before', 'TEST_STORY_2.ccbi', '', '', '', '', '', '', '1'),"
            " (22, 'C', 'After', 'TEST_STORY_2.ccbi', '', '', '', '', '', '', '1'),"
            " (4001, 'C', 'Turn', 'TEST_STORY_2.ccbi', '', '', '', '', '', '', '1'),"
            " (23, 'C', 'Missing', 'NO_SUCH_STORY.ccbi', '', '', '', '', '', '', '1'),"
            " (24, 'C', 'Outside', '../TEST_STORY_2.ccbi', '', '', '', '', '', '', '1');"
            "UPDATE QuestData_SAreaData SET BeforeSceneNumber = 21, AfterSceneNumber = 22 WHERE idx = 1103;"
            "INSERT INTO QuestData_SAreaData (idx, Area, SareaOrder, Name, StagePcs, BeforeSceneNumber,"
            " AfterSceneNumber, RequiredStamina) VALUES"
            " (1104, 11, 4, 'Turn', 3, 0, 4001, 5), (1105, 11, 5, 'Missing', 3, 23, 0, 5),"
            " (1106, 11, 6, 'Outside', 3, 24, 0, 5), (1107, 11, 7, 'Odd', 3, -4, 'x', 5),"
            " (4012, 51, 1, 'Elsewhere', 3, 0, 0, 5);");
    }

    // The player state a stage's story opens with, then scene 38.
    void open(int stage, int timing, int replay = -1) {
        kvUserStatus* state = kvUserStatus::Instance();
        state->currentSArea = stage;
        state->storyPhase = timing;
        state->storyScene = replay;
        s.goTo(SCENE_DRAMA, 0);
        layer = s.harness.findFirst<kvDramaSceneLayer>();
    }
    kvStoryStepper* stepper() const { return layer->getStepper(); }
    void waitStep(int step) {
        ASSERT_TRUE(s.harness.runUntil(
            [&] { return stepper()->currentStep() == step && layer->getNextButton()->isEnabled(); }, 5))
            << "step " << stepper()->currentStep();
    }
    // Ends the story with its end button and lets the routing and the fade run.
    void endNow() {
        layer->pressedEndBtn();
        s.harness.advance(0.5);
    }
};

TEST_F(StoryPlayer, EachEndLeadsWhereTheStoryWasOpenedFrom) {
    struct Case {
        const char* what;
        int stage, timing, replay;
        int scene;
    } cases[] = {
        {"before a stage: the battle", 1103, 1, -1, SCENE_BATTLE},
        {"after a stage: the map", 1103, 2, -1, SCENE_MOVE_AREA},
        {"a replay of a story before a stage: the review list", 1103, 1, 1103, SCENE_SCENARIO_REVIEW},
        {"a replay of a story after a stage: the review list", 1103, 2, 1103, SCENE_SCENARIO_REVIEW},
    };
    s.veteranAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.replay != -1 ? 1101 : c.stage, c.timing, c.replay);
        ASSERT_NE(layer.get(), nullptr);
        EXPECT_EQ(layer->getMode(), c.timing);
        waitStep(1);
        EXPECT_TRUE(layer->getEnd2Group()->isVisible()); // the tutorial is over
        endNow();
        EXPECT_EQ(NewDeviceEnv::scene(), c.scene);
        kvUserStatus* state = kvUserStatus::Instance();
        EXPECT_EQ(state->storyPhase, 1);
        EXPECT_EQ(state->storyScene, -1);
        EXPECT_EQ(NewDeviceEnv::timeScale(), 1.0f);
    }
}

// The battle start of a story before its stage: the stage it asks for, and when it fails the popup
// whose text tells a request that did not complete from a refused one; yes asks again, no goes to
// the map.
TEST_F(StoryPlayer, AFailedBattleStartAsksAgainOrGoesToTheMap) {
    s.veteranAccount();
    struct Case {
        const char* what;
        int failure; // 0: answers false after a completed request; else the exception thrown
        const char* text;
        bool yes;
    } cases[] = {
        {"transport failure", kvException_NETWORK_FAIL, "LAB_ERROR_TO_REQUEST", true},
        {"unreadable answer", kvException_UNREADABLE_ANSWER, "LAB_NETWORK_RELOGIN_DESC", false},
        {"refused", 0, "LAB_NETWORK_RELOGIN_DESC", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> asked;
        kvPlayerStateLink::startBattle = [&](int stage) -> bool {
            asked.push_back(stage);
            if (asked.size() > 1)
                return true;
            if (c.failure)
                throw static_cast<kvException>(c.failure);
            kvNetworkSender::Instance()->SendStartBattle("1001", "2001", static_cast<short>(stage));
            return false;
        };
        open(1103, 1);
        waitStep(1);
        endNow();
        EXPECT_EQ(asked, std::vector<int>{1103});
        EXPECT_FALSE(host::HostActivity::instance().progressShown);
        EXPECT_EQ(ScreenEnv::popupTitle(),
                  kvSqlite3Mgr::sharedInstance()->getUILabelTable("LAB_NETWORK_FAIL_TITLE"));
        EXPECT_EQ(ScreenEnv::popupContents(), kvSqlite3Mgr::sharedInstance()->getUILabelTable(c.text));
        s.answerPopup(c.yes);
        s.harness.advance(0.5);
        EXPECT_EQ(NewDeviceEnv::scene(), c.yes ? SCENE_BATTLE : SCENE_MOVE_AREA);
        EXPECT_EQ(asked.size(), c.yes ? 2u : 1u);
        kvPlayerStateLink::reset();
    }
}

TEST_F(StoryPlayer, AStageWithoutAStoryRoutesAtOnceWithoutLoading) {
    s.veteranAccount();
    struct Case {
        int stage, timing;
        int scene;
    } cases[] = {
        {1102, 1, SCENE_BATTLE},    // "0" before it
        {1101, 2, SCENE_MOVE_AREA}, // "0" after it
        {1107, 1, SCENE_BATTLE},    // a number below 1
        {1107, 2, SCENE_MOVE_AREA}, // no number at all
        {1103, 3, SCENE_DRAMA},     // no such timing: nothing to route to
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.timing));
        open(c.stage, c.timing);
        ASSERT_NE(layer.get(), nullptr);
        EXPECT_EQ(stepper()->storyRoot(), nullptr);
        EXPECT_EQ(kvUserStatus::Instance()->storyPhase, 1);
        s.harness.advance(0.5);
        EXPECT_EQ(NewDeviceEnv::scene(), c.scene);
    }
}

TEST_F(StoryPlayer, TheRedirectedAfterStoryOpensTheMapAtItsOtherStage) {
    s.veteranAccount();
    kvMoveAreaLayer::mLastAreaType = 0;
    open(1104, 2);
    waitStep(1);
    endNow();
    EXPECT_EQ(NewDeviceEnv::scene(), SCENE_MOVE_AREA);
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 2); // stage 4012's technical tab, not stage 1104's

    kvMoveAreaLayer::mLastAreaType = 2;
    open(1103, 2); // an ordinary after-story keeps its own stage
    waitStep(1);
    endNow();
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 0);
}

TEST_F(StoryPlayer, AStoryThatCannotBeReadEndsAsAToldOneDoes) {
    s.veteranAccount();
    for (int stage : {1105, 1106}) {
        SCOPED_TRACE(stage);
        open(stage, 1);
        ASSERT_NE(layer.get(), nullptr);
        EXPECT_EQ(stepper()->storyRoot(), nullptr);
        s.harness.advance(0.5);
        EXPECT_EQ(NewDeviceEnv::scene(), SCENE_BATTLE);
    }
}

TEST_F(StoryPlayer, DuringTheTutorialTheEndButtonIsHiddenAndSkipStillWorks) {
    s.starterAccount();
    open(1103, 1);
    waitStep(1);
    EXPECT_FALSE(layer->getEnd2Group()->isVisible());
    layer->pressedSkipBtn();
    EXPECT_EQ(NewDeviceEnv::timeScale(), 3.0f);
    waitStep(2);
    EXPECT_TRUE(layer->getEndGroup()->isVisible());
    EXPECT_EQ(NewDeviceEnv::timeScale(), 1.0f);
    // The tutorial's first battle goes through its introduction pages.
    s.harness.tap(kScreen);
    s.harness.advance(0.5);
    EXPECT_EQ(NewDeviceEnv::scene(), SCENE_TUTORIAL_BATTLE);
}

// A tutorial stage's story hands the tutorial battle its page set: the hero's tutorial picture
// number plus one (tutorial steps -3 to 1 number the pictures 1 to 5).
TEST_F(StoryPlayer, TheTutorialBattleOpensOnThePagesOfTheHerosStep) {
    s.starterAccount();
    const struct {
        int tutorialStep;
        int pages;
    } rows[] = {{-3, 2}, {-1, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tutorialStep);
        SCENARIO_AREA_INFO progress;
        kvCharStatus::Instance()->getScenarioAreaInfo(progress);
        progress.areaOrder = r.tutorialStep;
        kvCharStatus::Instance()->setScenarioAreaInfo(progress);
        open(1103, 1);
        waitStep(1);
        layer->pressedSkipBtn();
        waitStep(2);
        s.harness.tap(kScreen);
        s.harness.advance(0.5);
        auto* battle = dynamic_cast<kvTutorialBattleScene*>(s.harness.runningScene());
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->getStep(), r.pages);
    }
}

TEST_F(StoryPlayer, LeavingWhileTheStoryRunsFastPutsTheTimeScaleBack) {
    s.veteranAccount();
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "during SKIP" : "during a held touch");
        open(1103, 1);
        waitStep(1);
        if (skip) {
            layer->pressedSkipBtn();
        } else {
            s.harness.touchDown(1, kScreen);
            s.harness.advance(0.6);
        }
        EXPECT_GT(NewDeviceEnv::timeScale(), 1.0f);
        s.goTo(SCENE_HOME, 0);
        EXPECT_EQ(NewDeviceEnv::timeScale(), 1.0f);
        if (!skip)
            s.harness.touchUp(1, kScreen);
    }
}

TEST_F(StoryPlayer, TheFixtureStoryStartsOnTheDefaultMusicAndChangesAtStepThree) {
    s.veteranAccount();
    open(1101, 1); // story 11
    waitStep(1);
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_DEFAULT.mp3");
    layer->pressedNextBtn(layer->getNextButton());
    waitStep(2);
    layer->pressedNextBtn(layer->getNextButton());
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_GATE.mp3");
    waitStep(3);
    layer->pressedPrevBtn();
    waitStep(2);
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_STORY_GATE.mp3"); // stepping back keeps it
}

} // namespace
