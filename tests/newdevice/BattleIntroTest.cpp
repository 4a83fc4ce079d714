// Scene 48 on the virtual clock: its pages, the battle start with its retry, a replay from the
// review list, and the tutorial skip; the tutorial review map.
#include "support/NewDeviceEnv.h"

#include "GameServerProcess.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "front/kvTutorialBattleLayer.h"
#include "front/kvTutorialReviewMap.h"

#include "eng/audio/RecordingAudioBackend.h"
#include "eng/base/Ref.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/Settings.h"

#include "support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Drives the battle introduction by calling the layer's button handlers directly and running the
// virtual clock until a button, popup or scene appears. A test first prepares its account or
// server, then calls open(), which fills layer; nextEnabled(), waitNext() and pageThrough()
// dereference it and so come later. Some tests still read layer after the scene has changed, which
// is why it is held in a RefPtr.
class BattleIntro : public ::testing::Test {
protected:
    NewDeviceEnv s;
    eng::RefPtr<kvTutorialBattleLayer> layer;
    eng::Settings* settings = eng::Settings::getInstance();

    // A positive parameter plays that page set as part of the tutorial and leads to the battle;
    // the negated number replays the same set and leads back to the review list.
    void open(int parameter) {
        s.goTo(SCENE_TUTORIAL_BATTLE, parameter);
        layer = s.harness.findFirst<kvTutorialBattleLayer>();
        ASSERT_NE(layer.get(), nullptr);
    }
    bool nextEnabled() const { return layer->getNextButton()->isEnabled(); }
    void waitNext() {
        ASSERT_TRUE(s.harness.runUntil([&] { return nextEnabled(); }, 3));
    }
    // Next is disabled while a page plays, so each press is preceded by a wait. Nothing is waited
    // for after the third press, which leaves the last page; the caller waits for the scene it
    // expects.
    void pageThrough() {
        for (int page = 1; page <= 3; ++page) {
            waitNext();
            layer->pressNextBtn(layer->getNextButton());
        }
    }
    static bool popupOpen() { return kvPopUpMgr::instance()->isPopup(); }
    static bool in(int scene) { return NewDeviceEnv::scene() == scene; }
};

TEST_F(BattleIntro, PagesStepWithNextAndTheLastStartsTheFirstBattle) {
    s.starterAccount();
    open(1);
    EXPECT_FALSE(nextEnabled()); // page 1 plays by itself
    EXPECT_EQ(s.audio().musicPath(), "sounds/BGM_MAIN_THEME.mp3");
    waitNext();
    EXPECT_EQ(layer->getCurrentPage(), 1);
    // Compared as a difference below, so sounds played before this press do not matter.
    const int cuts = s.audio().countPlayed("sounds/SE_CUT_BUTTON.wav");
    layer->pressNextBtn(layer->getNextButton());
    EXPECT_FALSE(nextEnabled());
    EXPECT_EQ(layer->getCurrentPage(), 2);
    EXPECT_EQ(s.audio().countPlayed("sounds/SE_CUT_BUTTON.wav"), cuts + 1);
    // Half a second is too short for page 2 to finish, so Next has to stay disabled here.
    s.harness.advance(0.5);
    EXPECT_FALSE(nextEnabled());
    waitNext();
    layer->pressNextBtn(layer->getNextButton());
    waitNext();
    // Two presses have only led to page 3; the stage request must not go out before the third.
    EXPECT_EQ(s.requestsTo("/stage/stage_new.php"), 0);
    // The last press disables Skip and chooses stage 1101 within the call itself, before the clock
    // moves; the request and the scene change follow as time runs.
    layer->pressNextBtn(layer->getNextButton());
    EXPECT_FALSE(layer->getSkipButton()->isEnabled());
    EXPECT_EQ(kvUserStatus::Instance()->selectSArea, 1101);
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_BATTLE); }, 5)) << s.popupText();
    // One unbroken substring, so the order of the fields is checked together with their values.
    EXPECT_NE(
        s.serverLog().find("/stage/stage_new.php AccountID=" + settings->getStringForKey("UniqueID", "") +
                           " CharacterID=" + settings->getStringForKey("CharID", "") +
                           " SArea=1101 SelectHelperID=0 UseDeckNo=1"),
        std::string::npos)
        << s.serverLog();
}

// The layout's buttons reach the layer through their selectors, by exact name and only for the layer.
TEST_F(BattleIntro, NextAndSkipSelectorsReachTheirHandlers) {
    s.starterAccount();
    open(1);
    // Only the exact names resolve: a lower-case or shortened one must give a null handler.
    const struct {
        const char* name;
        eng::SEL_MenuHandler handler;
    } rows[] = {
        {"NEXT_STB", eng_menu_selector(kvTutorialBattleLayer::pressNextBtn)},
        {"SKIP_STB", eng_menu_selector(kvTutorialBattleLayer::pressSkipBtn)},
        {"next_stb", nullptr},
        {"NEXT", nullptr},
    };
    for (const auto& row : rows)
        EXPECT_TRUE(layer->onResolveMenuItemSelector(layer.get(), row.name) == row.handler) << row.name;
    // A valid name is not enough; the target has to be the layer itself.
    EXPECT_TRUE(layer->onResolveMenuItemSelector(nullptr, "NEXT_STB") == nullptr);
}

TEST_F(BattleIntro, ALaterPageSetKeepsTheStageChosenOnTheQuestMap) {
    s.starterAccount();
    // Set before the scene opens, as the quest map would have done. Page set 1 overwrites this
    // value with 1101, while set 3 must leave it and send 1104.
    kvUserStatus::Instance()->selectSArea = 1104;
    open(3);
    pageThrough();
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_BATTLE); }, 5)) << s.popupText();
    EXPECT_EQ(kvUserStatus::Instance()->selectSArea, 1104);
    EXPECT_NE(s.serverLog().find("SArea=1104"), std::string::npos);
}

TEST_F(BattleIntro, AReplayOfPageSetOneSetsTheStageAndReturnsToTheList) {
    s.veteranAccount();
    // Cleared so that the 1101 expected below can only come from the replay.
    kvUserStatus::Instance()->selectSArea = 0;
    open(-1);
    EXPECT_EQ(layer->getStep(), -1);
    ASSERT_NE(layer->getAnimationManager(), nullptr);
    // The pages' sequences are there although the parameter is negative, so -1 has loaded the
    // layout of a page set.
    EXPECT_TRUE(layer->getAnimationManager()->hasSequence("3"));
    pageThrough();
    EXPECT_EQ(kvUserStatus::Instance()->selectSArea, 1101);
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_TUTORIAL_REVIEW); }, 2));
    // The replay writes the stage like the real run but must not ask the server for it.
    EXPECT_EQ(s.requestsTo("/stage/stage_new.php"), 0);
}

TEST_F(BattleIntro, APageSetWithoutItsLayoutEndsAsItsLastPageWould) {
    s.veteranAccount();
    kvUserStatus::Instance()->selectSArea = 0;
    // Changes the scene directly, since open() insists on finding the layer and this page set ends
    // without anyone pressing Next. Like any replay it returns to the list, and it leaves the
    // chosen stage at 0.
    kvSceneChangeMgr::instance()->changeScene(SCENE_TUTORIAL_BATTLE, kvSceneLoads::intParam(-7), true, 0.2f,
                                              true);
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_TUTORIAL_REVIEW); }, 2));
    EXPECT_EQ(kvUserStatus::Instance()->selectSArea, 0);
}

TEST_F(BattleIntro, SkipInAReplayLeavesAtOnceWithoutAskingOrSending) {
    s.veteranAccount();
    open(-2);
    // In the tutorial this same handler opens a question first; in a replay there is no request
    // and no stored SkipTutorial mark either.
    layer->pressSkipBtn();
    EXPECT_FALSE(popupOpen());
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_TUTORIAL_REVIEW); }, 2));
    EXPECT_EQ(s.requestsTo("/account/tutorial_skip.php"), 0);
    EXPECT_FALSE(settings->getBoolForKey("SkipTutorial", false));
}

TEST_F(BattleIntro, AFailedStageLoadAsksAndYesRetriesTheWholeStartNoGoesHome) {
    s.starterAccount();
    open(1);
    s.env.server.reset(); // the stage record cannot be fetched
    // Begins the battle start straight from page 1, without paging to the end.
    layer->gotoNext();
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 20));
    EXPECT_EQ(s.popupTitle(), s.label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(s.popupText(), s.label("LAB_ERROR_TO_REQUEST"));
    EXPECT_TRUE(layer->isTouchEnabled());
    s.pressYes();
    // Back at step 1 right after Yes, so the retry repeats the whole start and not just the
    // request that failed. The server is still gone, which brings the popup up a second time for
    // the No answer.
    EXPECT_EQ(layer->getBattleStep(), 1);
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 20));
    s.pressNo();
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_HOME); }, 2));
}

TEST_F(BattleIntro, ConfirmedSkipAnsweredOneStartsTheBattleWithoutTheRemainingPages) {
    s.starterAccount();
    open(1);
    layer->pressSkipBtn();
    ASSERT_TRUE(popupOpen());
    EXPECT_EQ(s.popupTitle(), s.label("LAB_TUTORIAL_SKIP_TITLE"));
    EXPECT_EQ(s.popupText(), s.label("LAB_TUTORIAL_SKIP_DESC"));
    s.pressYes();
    // Marked before the request is sent.
    EXPECT_TRUE(settings->getBoolForKey("SkipTutorial", false));
    EXPECT_TRUE(kvCharStatus::Instance()->isSkipTutorial());
    // Still zero because the clock has not moved since Yes; the request goes out during the wait
    // that follows.
    EXPECT_EQ(s.requestsTo("/account/tutorial_skip.php"), 0);
    ASSERT_TRUE(s.harness.runUntil([] { return in(SCENE_BATTLE); }, 5)) << s.popupText();
    EXPECT_EQ(s.requestsTo("/account/tutorial_skip.php"), 1);
    // The battle was reached without the last page ever being shown.
    EXPECT_LT(layer->getCurrentPage(), 3);
}

TEST_F(BattleIntro, NoOnTheSkipQuestionOnlyCloses) {
    s.starterAccount();
    open(1);
    layer->pressSkipBtn();
    s.pressNo();
    EXPECT_FALSE(popupOpen());
    // A confirmed skip sends its request only as time passes, so the absence of one is checked
    // after half a second and not at once.
    s.harness.advance(0.5);
    EXPECT_FALSE(settings->getBoolForKey("SkipTutorial", false));
    EXPECT_EQ(s.requestsTo("/account/tutorial_skip.php"), 0);
    EXPECT_EQ(s.scene(), SCENE_TUTORIAL_BATTLE);
}

// One way for the skip request to fail; contents is the label key of the text the popup must show.
struct SkipFailureRow {
    const char* answer; // nullptr: no server
    const char* contents;
};

class BattleIntroSkipFailure : public BattleIntro, public ::testing::WithParamInterface<SkipFailureRow> {};

TEST_P(BattleIntroSkipFailure, ShowsTheOkPopupWhoseOkAsksTheServerAgain) {
    const SkipFailureRow row = GetParam();
    // Only the skip path gets the scripted answer; the other paths keep their fixtures, so the
    // account and the scene open normally.
    s.env.startGameServer(
        row.answer ? GameServerProcess::fixturesWithAnswers(s.env.box.root() + "fixtures",
                                                            {{"/account/tutorial_skip.php", row.answer}})
                   : "");
    s.starterAccount();
    open(1);
    // Taken away only after the scene is open, so that the skip request is the one that fails.
    if (!row.answer)
        s.env.server.reset();
    layer->pressSkipBtn();
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 20));
    EXPECT_EQ(s.popupTitle(), s.label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(s.popupText(), s.label(row.contents));
    // Without a No button the player can only ask again; pressYes() presses the OK button here.
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup()->getNoButton(), nullptr);
    EXPECT_TRUE(settings->getBoolForKey("SkipTutorial", false)); // kept
    EXPECT_EQ(s.scene(), SCENE_TUTORIAL_BATTLE);
    // Requests are counted by the server, so the repeat is checked only where one is running: the
    // first attempt and the one after OK make 2.
    if (row.answer) {
        s.pressYes();
        ASSERT_TRUE(s.harness.runUntil(popupOpen, 5));
        EXPECT_EQ(s.requestsTo("/account/tutorial_skip.php"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, BattleIntroSkipFailure,
                         ::testing::Values(SkipFailureRow{R"({"ServerResult":"2","ResponseData":""})",
                                                          "LAB_ERROR_TO_REQUEST"},
                                           SkipFailureRow{nullptr, "LAB_ERROR_TO_REQUEST"}));

TEST_F(BattleIntro, AnUnreadableSkipAnswerShowsTheReloginOkPopupWhoseOkAsksAgain) {
    s.env.startCanned();
    // The canned server knows only what it is given, so the character is loaded by hand. The two
    // assertions below make sure that it was accepted and counts as being in the tutorial before
    // the skip is tried.
    s.env.answer(
        "/account/character.php",
        R"({"ServerResult":"1","ResponseData":["2001","0","5","0","0","0","0","Dazo","","0","1","0","60",)"
        R"(["-3","1","1","0"],["1","1","1","0"],[]]})");
    ASSERT_TRUE(kvUserStatus::Instance()->GetCurrentChar()->getCharInfoFromNetwork());
    ASSERT_TRUE(kvUserStatus::Instance()->GetCurrentChar()->isTutorial());
    s.env.answer("/account/tutorial_skip.php", "not an answer");
    open(1);
    // Switched off beforehand, so that finding it on again below proves that the failure path
    // enables it.
    layer->setTouchEnabled(false);
    layer->pressSkipBtn();
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 5));
    EXPECT_EQ(s.popupText(), s.label("LAB_NETWORK_RELOGIN_DESC"));
    EXPECT_TRUE(layer->isTouchEnabled());
    s.pressYes();
    ASSERT_TRUE(s.harness.runUntil(popupOpen, 5));
    int skips = 0;
    // Each comparison adds 0 or 1, so skips ends as the number of skip requests: the first one and
    // the one after OK.
    for (const auto& request : s.env.canned->requests())
        skips += request.path.find("/account/tutorial_skip.php") != std::string::npos;
    EXPECT_EQ(skips, 2);
    EXPECT_EQ(s.scene(), SCENE_TUTORIAL_BATTLE);
}

TEST(TutorialReviewMap, NamesOpenTheirSceneWithTheParameterNegated) {
    // Filled twice on purpose: the second call must add nothing, and the size stays 8.
    kvTutorialReviewMap::fillOnce();
    kvTutorialReviewMap::fillOnce();
    EXPECT_EQ(kvTutorialReviewMap::entries().size(), 8u);
    // The battle entries carry their page set negated, so the name ending in BT_3 gives -3, the
    // form that makes the battle introduction run as a replay. The other scenes take 0.
    struct Row {
        const char* name;
        int scene, parameter;
    } rows[] = {{"SCENE_TYPE_TUTO_BT_1", SCENE_TUTORIAL_BATTLE, -1},
                {"SCENE_TYPE_TUTO_BT_3", SCENE_TUTORIAL_BATTLE, -3},
                {"SCENE_TYPE_TUTO_BT_5", SCENE_TUTORIAL_BATTLE, -5},
                {"SCENE_TYPE_TUTO_ORGA", SCENE_TUTORIAL_ORGANIZE, 0},
                {"SCENE_TYPE_TUTO_CONS", SCENE_TUTORIAL_CONS, 0},
                {"SCENE_TYPE_TUTO_EVOL", SCENE_TUTORIAL_EVOLUTION, 0}};
    for (const Row& row : rows) {
        const auto target = kvTutorialReviewMap::reviewOf(row.name);
        ASSERT_TRUE(target.has_value()) << row.name;
        EXPECT_EQ(target->scene, row.scene) << row.name;
        EXPECT_EQ(target->parameter, row.parameter) << row.name;
    }
    // An unknown name gives an empty optional and not some default scene.
    EXPECT_FALSE(kvTutorialReviewMap::reviewOf("SCENE_TYPE_TUTO_BT_6").has_value());
    EXPECT_FALSE(kvTutorialReviewMap::reviewOf("").has_value());
}

} // namespace
