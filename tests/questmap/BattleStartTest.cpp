/*
 * Taps the start button of the deck panel in a running map scene and checks what follows: a popup
 * that stops the start, a stage request, or the resume of a saved battle without one. A start that
 * goes through ends in the story update scene, and a new stage leaves its number in the settings
 * and a stage file on disk. Most tests share a fixture whose start method does the tap and waits.
 * The refused-stage test builds its own environment, since its answer must be in place before the
 * map opens. The last tests turn to the deck buttons, the map tabs and the order of helpers.
 */
#include "QuestEnv.h"

#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkSender.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSortDropMenuLayer.h"
#include "social/SortUser.h"
#include "social/kvFriendSelectLayer.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvMoveAreaScene.h"

#include "eng/base/Log.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {

int savedStage() {
    return eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage", 0);
}

class BattleStart : public ::testing::Test {
protected:
    // Sets the stage directly instead of choosing it on the map. The body is noted before the tap,
    // and half a second covers the 0.1 s step that lies between tap and start.
    void start(int stage) {
        kvUserStatus::Instance()->selectSArea = stage;
        sentBefore = kvNetworkSender::Instance()->getBody();
        q.harness.tapNode(q.layer()->getStartButton());
        q.harness.advance(0.5);
    }
    // The sender still holds its last body, so a changed body means a new request; the very same
    // body sent again would not show.
    bool requested() const { return kvNetworkSender::Instance()->getBody() != sentBefore; }

    QuestEnv q;
    eng::Log::Capture log;
    std::string sentBefore;
};

} // namespace

// The limit is 11 * 1048576 = 11534336 bytes: that amount passes and one byte less does not. The
// passing case comes last because it leaves the map scene, which the other two need.
TEST_F(BattleStart, FreeStorageAboveElevenMebibytesLessOneStartsTheStage) {
    q.enterMap();
    const struct {
        std::int64_t bytes;
        bool passes;
    } cases[] = {{11534335, false}, {0, false}, {11534336, true}};
    for (const auto& c : cases) {
        q.env.activity.freeBytes = c.bytes;
        kvUserStatus::Instance()->selectSArea = 1102;
        sentBefore = kvNetworkSender::Instance()->getBody();
        q.layer()->setTouchEnabled(true);
        q.harness.tapNode(q.layer()->getStartButton());
        SCOPED_TRACE(c.bytes);
        // Before the 0.1 s step: a start in flight takes the touches, a pending alert the button.
        EXPECT_EQ(q.layer()->isTouchEnabled(), !c.passes);
        EXPECT_EQ(q.layer()->getStartButton()->isEnabled(), c.passes);
        q.harness.advance(0.5);
        EXPECT_EQ(requested(), c.passes);
        if (c.passes) {
            EXPECT_EQ(q.scene(), SCENE_STORY_UPDATE);
            EXPECT_EQ(savedStage(), 1102);
        } else {
            EXPECT_EQ(q.scene(), SCENE_MOVE_AREA);
            EXPECT_EQ(q.popupTitle(), "Battle not saved");
            kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
            EXPECT_EQ(popup->getYesLabel()->getString(), "Retry");
            EXPECT_EQ(popup->getNoLabel()->getString(), "Play without saving");
            EXPECT_TRUE(q.layer()->getStartButton()->isEnabled());
            EXPECT_EQ(savedStage(), 0);
            kvPopUpMgr::instance()->cleanupPopup();
        }
    }
}

// The low 32 bits of 1 << 32 are zero, so a size cut to 32 bits would read as 0 and bring up the
// alert.
TEST_F(BattleStart, StorageOfFourGibibytesPassesAsAnUnsignedNumber) {
    q.enterMap();
    q.env.activity.freeBytes = std::int64_t{1} << 32;
    start(1102);
    EXPECT_TRUE(requested());
    EXPECT_EQ(q.scene(), SCENE_STORY_UPDATE);
}

TEST_F(BattleStart, RetryOfTheStorageAlertStartsAgain) {
    q.enterMap();
    q.env.activity.freeBytes = 0;
    start(1102);
    ASSERT_EQ(q.popupTitle(), "Battle not saved");
    q.env.activity.freeBytes = std::int64_t{1} << 33;
    q.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
    q.harness.advance(0.5);
    EXPECT_TRUE(requested());
    EXPECT_EQ(q.scene(), SCENE_STORY_UPDATE);
}

// A game day that changed stops the start with the relogin popup before anything is sent, also
// when the storage alert's retry starts again.
TEST_F(BattleStart, ANewGameDayShowsTheReloginPopupAndSendsNothing) {
    q.enterMap();
    bool dayChanged = true;
    // The hook holds dayChanged by reference, so the test can flip the day later without setting a
    // new hook; it has to be reset before that local goes out of scope.
    kvPlayerStateLink::gameDayChanged = [&dayChanged] { return dayChanged; };
    start(1102);
    EXPECT_FALSE(requested());
    EXPECT_EQ(q.popupTitle(), "A new day");
    EXPECT_EQ(savedStage(), 0);
    kvPopUpMgr::instance()->cleanupPopup();

    dayChanged = false;
    // The storage alert is raised first and the day changes while it is open, so the retry has to
    // pass the day check again and may not go straight to the request.
    q.env.activity.freeBytes = 0;
    q.layer()->setTouchEnabled(true);
    start(1102);
    ASSERT_EQ(q.popupTitle(), "Battle not saved");
    dayChanged = true;
    q.env.activity.freeBytes = std::int64_t{1} << 33;
    q.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
    q.harness.advance(0.5);
    EXPECT_FALSE(requested());
    EXPECT_EQ(q.popupTitle(), "A new day");
    kvPlayerStateLink::reset();
}

TEST_F(BattleStart, BodyCarriesTheChosenHelperAndDeckSix) {
    q.enterMap();
    GAME_USER_INFO helper;
    helper.uniqueId = "3001";
    kvUserHelperMgr::Instance()->setHelper(&helper, true);
    // Decks count from 0 in the layer and from 1 in the request, so index 5 is sent as
    // UseDeckNo=6.
    q.layer()->changeDeck(5);
    start(1102);
    const std::string body = kvNetworkSender::Instance()->getBody();
    EXPECT_NE(body.find("SArea=1102&SelectHelperID=3001&UseDeckNo=6"), std::string::npos) << body;
    EXPECT_TRUE(std::filesystem::exists(sAreaInfoFilePath(1102)));
}

TEST_F(BattleStart, WithoutAHelperTheBodySendsZeroAndAnOlderHelperFileGoes) {
    q.enterMap();
    // The folder must exist first, as ofstream does not create one. The stream is a temporary that
    // closes at the end of its statement, so the file is complete before the start.
    std::filesystem::create_directories(std::filesystem::path(helperInfoFilePath()).parent_path());
    std::ofstream(helperInfoFilePath()) << "an older battle's helper";
    start(1102);
    const std::string body = kvNetworkSender::Instance()->getBody();
    EXPECT_NE(body.find("SelectHelperID=0&UseDeckNo=1"), std::string::npos) << body;
    EXPECT_EQ(savedStage(), 1102);
    EXPECT_TRUE(std::filesystem::exists(sAreaInfoFilePath(1102)));
    // Left in place, the file would name a helper that this battle was not started with.
    EXPECT_FALSE(std::filesystem::exists(helperInfoFilePath()));
}

TEST_F(BattleStart, TheStageStoryNumbersChooseTheStoryOfTheUpdateScene) {
    const struct {
        int stage;
        const char* line;
    } cases[] = {{1201, "story update with story 0"},
                 {1101, "story update with story 11"},
                 {1102, "story update with story 12"}};
    q.enterMap();
    for (const auto& c : cases) {
        // The round before saved its stage, and with that number still set the start would resume
        // it instead of asking for c.stage.
        eng::Settings::getInstance()->setIntegerForKey("SaveBattleStage", 0);
        q.harness.advance(3.0); // the road past scene 44 settles first
        kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
        q.harness.advance(0.5);
        log.clear();
        start(c.stage);
        SCOPED_TRACE(c.stage);
        EXPECT_EQ(q.scene(), SCENE_STORY_UPDATE);
        const std::vector<std::string> lines = log.texts("quest");
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    }
}

TEST_F(BattleStart, ASavedBattleSendsNoRequestAndResumesItsStage) {
    q.enterMap();
    start(1102);
    ASSERT_EQ(savedStage(), 1102);
    q.harness.advance(3.0);
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
    q.harness.advance(0.5);
    log.clear();
    // Stage 1101 is chosen while 1102 is saved. Story 12 in the log belongs to 1102, where 1101
    // would give story 11, so the saved stage wins.
    start(1101);
    EXPECT_FALSE(requested());
    const std::vector<std::string> lines = log.texts("quest");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "story update with story 12"), lines.end());
}

// A refusal must leave no trace: no saved number, no stage file, no stamina spent, and a panel
// that can be used again. Result 3 shows no popup, while 4 and 10 raise one whose button leads to
// the title.
TEST(BattleStartRefused, ARefusedStageKeepsThePlayerOnTheDeckPanel) {
    const struct {
        const char* answer;
        const char* title; // "" for no popup
        int sceneAfterOk;
    } cases[] = {
        {R"({"ServerResult": "3", "ResponseData": ""})", "", SCENE_MOVE_AREA},
        {R"({"ServerResult": "4", "ResponseData": ""})", "Network error", SCENE_TITLE},
        {R"({"ServerResult": "10", "ResponseData": ""})", "Network error", SCENE_TITLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        QuestEnv env;
        const std::string dir = GameServerProcess::fixturesWithAnswers(env.env.box.root() + "fixtures",
                                                                       {{"/stage/stage_new.php", c.answer}});
        env.enterMap(dir);
        const int stamina = kvUserStatus::Instance()->getStamina();
        kvUserStatus::Instance()->selectSArea = 1102;
        env.harness.tapNode(env.layer()->getStartButton());
        env.harness.advance(0.5);
        EXPECT_EQ(env.scene(), SCENE_MOVE_AREA);
        EXPECT_EQ(savedStage(), 0);
        EXPECT_FALSE(std::filesystem::exists(sAreaInfoFilePath(1102)));
        EXPECT_EQ(kvUserStatus::Instance()->getStamina(), stamina);
        EXPECT_TRUE(env.layer()->getStartButton()->isEnabled());
        EXPECT_TRUE(env.layer()->isTouchEnabled());
        EXPECT_EQ(env.popupTitle(), c.title);
        if (*c.title) {
            env.harness.tapNode(kvPopUpMgr::instance()->getCurrentPopup()->getYesButton());
            env.harness.advance(0.5);
        }
        EXPECT_EQ(env.scene(), c.sceneAfterOk);
    }
}

TEST_F(BattleStart, DeckArrowsWrapAndTheCurrentDeckButtonIsTheDisabledOne) {
    q.enterMap();
    kvMoveAreaLayer* layer = q.layer();
    layer->changeDeck(5);
    layer->pressedNextDeckBtn(nullptr);
    EXPECT_EQ(kvCharStatus::Instance()->getCurrentDeckIndex(), 0);
    layer->pressedPrevDeckBtn(nullptr);
    EXPECT_EQ(kvCharStatus::Instance()->getCurrentDeckIndex(), 5);
    q.harness.tapNode(layer->getDeckButton(2));
    EXPECT_EQ(kvCharStatus::Instance()->getCurrentDeckIndex(), 2);
    for (int deck = 0; deck < 6; ++deck)
        EXPECT_EQ(layer->getDeckButton(deck)->isEnabled(), deck != 2) << deck;
}

// The helper has to be dropped on the way back, or a later start would still send its id as
// SelectHelperID.
TEST_F(BattleStart, BackFromTheDeckPanelForgetsTheHelper) {
    q.enterMap();
    GAME_USER_INFO helper;
    helper.uniqueId = "3001";
    kvUserHelperMgr::Instance()->setHelper(&helper, true);
    q.layer()->pressedCloseFinalBtn(nullptr);
    EXPECT_EQ(kvUserHelperMgr::Instance()->getHelper(), nullptr);
}

// Codes 1, 3 and 5 select tabs 0, 1 and 2; the other codes tried, 4 and 0, end on tab 2 as well.
TEST(QuestTabs, PresetsByAreaCodeAndByStage) {
    QuestEnv q;
    const struct {
        int code;
        int tab;
    } codes[] = {{1, 0}, {3, 1}, {5, 2}, {4, 2}, {0, 2}};
    for (const auto& c : codes) {
        kvMoveAreaLayer::SetTabMoveAreaByTabNum(c.code);
        EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, c.tab) << c.code;
    }
    // The loop ended on tab 2, so reading 0 here shows that the stage set the tab; stage 0 then
    // leaves it at 0.
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(1101);
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 0);
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(0);
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 0);
    kvMoveAreaScene::setTargetScene(3, 30);
    EXPECT_EQ(kvMoveAreaLayer::mLastAreaType, 1);
    EXPECT_EQ(kvMoveAreaScene::s_TargetAreaIndex, 30);
    // Tab and target area are static and outlive the test, so they are put to tab 0 and area -1
    // for whatever runs next.
    kvMoveAreaScene::setTargetScene(1, -1);
}

TEST_F(BattleStart, TheHelperOrderDropMenuGreysTheCurrentKeyAndAChoiceReSorts) {
    q.enterMap();
    kvFriendSelectLayer* helpers = kvFriendSelectLayer::getFriendSelectLayer();
    ASSERT_NE(helpers, nullptr);
    helpers->setSortType(2);
    q.layer()->pressedSortDropMenuBtn(nullptr);
    EXPECT_EQ(kvSortDropMenuLayer::getDropMenuKeys().size(), 9u);
    // Menu items count from 0 and sort keys from 1, so key 2 is item 1; DropMenuCallback below
    // takes the key itself.
    EXPECT_EQ(kvSortDropMenuLayer::getDropMenuDisableItem(), 1);
    kvPopUpMgr::instance()->cleanupPopup();
    q.layer()->DropMenuCallback(4);
    EXPECT_EQ(helpers->getSortMethod(), 4);
    EXPECT_EQ(q.layer()->getText("TXT_SORT_INFO_SQH")->getString(), userSortName(4));
    q.layer()->pressedNextSortBtn(nullptr);
    q.harness.advance(0.2);
    EXPECT_EQ(helpers->getSortMethod(), 5);
    EXPECT_EQ(q.layer()->getText("TXT_SORT_INFO_SQH")->getString(), userSortName(5));
}
