// Whole battles against the stand-in game server: the stage started there, the continue request
// and the end-of-battle report with the server's own answers, and failing or malformed ones.
#include "BattlePlayer.h"
#include "board/BoardFixture.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleResult.h"
#include "battle/kvBattleScene.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvStageInfo.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "support/AppHarness.h"
#include "support/PlayerEnv.h"

#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/FlushQueue.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// The search restarts one character after each hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Each test runs the whole app against its own game server process. The tests drive battles
// through start() and player(), then check the battle layer, the settings, the files on disk and
// the server's log.
class BattleServer : public ::testing::Test {
protected:
    void SetUp() override {
        env.box.useGameResources();
        // The party is registered as the default source before any battle scene exists, so every
        // battle in these tests fights with the same five cards.
        party.useFixedFive();
        kvPuzzleFieldLayer::setDefaultPartySource(&party);
        h.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        h.step();
    }
    // Popups go first, then the scene changes to home, so a battle still on screen leaves while
    // its party is registered. The source is cleared last because the party is a member of this
    // fixture and dies with it.
    void TearDown() override {
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        kvPuzzleFieldLayer::setDefaultPartySource(nullptr);
        BoardRandom::shared().reset();
    }

    // Signs in on a server with these fixed answers, starts the stage there and enters the battle.
    void start(int stage, const std::map<std::string, std::string>& answers = {}) {
        // With no answers an empty path is passed. Otherwise a fixtures folder holding the given
        // answers is made in the sandbox, keyed by request path, so one request can fail while the
        // others answer normally.
        env.startGameServer(
            answers.empty() ? ""
                            : GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers));
        ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
        ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
        ASSERT_TRUE(kvUserStatus::Instance()->setCurrentSAreaInfo("1001", "2001", stage));
        // The board is seeded before the battle scene is entered, so the fight runs the same way
        // each time; TearDown resets the shared random source.
        BattlePlayer::seedBoard(1102, 11, 2);
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
        h.step();
    }
    BattlePlayer player() {
        // The hands capture this fixture, so every step, drag and tap of the player goes through
        // the one harness. A player must not outlive the test that made it.
        BattlePlayer::Hands hands{[this] { h.step(); },
                                  [this](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
                                  [this](const eng::Point& p) { h.tap(p); }};
        // The battle's lines gather in trace for failure messages and text checks. Tests that loop
        // over cases empty it at the end of each pass.
        return BattlePlayer(hands, [this](const std::string& line) { trace << line << "\n"; });
    }
    kvBattleLayer* battle() const {
        // Null whenever the running scene is not a battle, for example after the change to the
        // result scene, so it may only be dereferenced while the battle is up.
        auto* scene = dynamic_cast<kvBattleScene*>(eng::Director::instance()->getRunningScene());
        return scene ? scene->getBattleLayer() : nullptr;
    }
    int state() const {
        // The state machine is asked whether it can be used before it is touched; -1 stands for no
        // battle.
        return kvBattleFSM::CanUseInstance() ? kvBattleFSM::sharedInstance()->currentState() : -1;
    }
    int scene() const { return kvSceneChangeMgr::instance()->getCurrentSceneType(); }
    std::string serverLog() const { return Sandbox::readFile(env.box.root() + "server.log"); }
    std::string popupText() const {
        // An empty string means either no popup or a popup without a contents label, so comparing
        // with "" cannot tell the two apart. Tests check isPopup() separately.
        kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
        return popup && popup->getContentsLabel() ? popup->getContentsLabel()->getString() : "";
    }
    bool stageFilesKept(int stage) const {
        // Both halves must hold: the settings entry that names the stage and the stage's own file.
        // One without the other counts as not kept.
        return eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage") == stage &&
               std::filesystem::exists(sAreaInfoFilePath(stage));
    }

    // Members are destroyed in reverse order, so the harness goes before the environment with its
    // sandbox and server.
    PlayerEnv env;
    AppHarness h{HarnessConfig::atRealTime()};
    FakeParty party;
    std::ostringstream trace;
};

TEST_F(BattleServer, AClearedStageIsReportedAndHandsOverToTheResultScene) {
    start(1104);
    BattlePlayer p = player();
    const BattlePlayer::Summary s = p.play(600);
    EXPECT_EQ(s.outcome, BattlePlayer::Outcome::Cleared) << trace.str();
    EXPECT_EQ(s.sceneAfter, SCENE_RESULT) << trace.str();
    // The server checked the body (a stage it started, one entry per wave) and took it once.
    EXPECT_EQ(countOf(serverLog(), "/battle/end.php"), 1) << serverLog();
    EXPECT_TRUE(kvBattleResult::Instance()->isValid());
    // Once the report is taken, the stage mark is back at 0 and the stage file is gone, the
    // reverse of what stageFilesKept() checks after a failed report.
    EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStage"), 0);
    EXPECT_FALSE(std::filesystem::exists(sAreaInfoFilePath(1104)));
}

// The guidance of the next tutorial stage starts at its first step once a tutorial battle was
// reported; after the tutorial the step counter is left alone.
TEST_F(BattleServer, AReportedTutorialBattleResetsTheGuidanceStep) {
    const struct {
        const char* name;
        int tutorialNum;
        int stepAfter;
    } cases[] = {{"deck organisation stage", -2, 0}, {"tutorial over", 2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start(1104);
        // The progress is read, changed in one field and written back, so the rest of it stays as
        // the server sent it. This comes after start(), which fetches the character data.
        SCENARIO_AREA_INFO progress;
        kvCharStatus::Instance()->getScenarioAreaInfo(progress);
        progress.areaOrder = c.tutorialNum;
        kvCharStatus::Instance()->setScenarioAreaInfo(progress);
        // Starting from 4 separates the outcomes: a reset leaves 0, an untouched counter leaves 4.
        eng::Settings::getInstance()->setIntegerForKey("TutorialStep", 4);
        BattlePlayer p = player();
        ASSERT_EQ(p.play(600).sceneAfter, SCENE_RESULT) << trace.str();
        // The default of -1 keeps a missing entry from passing as a reset to 0.
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("TutorialStep", -1), c.stepAfter);
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        env.server.reset();
        trace.str("");
    }
    eng::Settings::getInstance()->setIntegerForKey("TutorialStep", 0);
}

// Wave records another stage left behind (its saved-stage mark gone) are not resumed with a stage
// received afresh.
TEST_F(BattleServer, AFreshStageStartsAtItsFirstWaveWhateverRecordsWereLeft) {
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    const std::vector<BUFF_SKILL_DATA*> none;
    // Two complete records are written the way a battle would leave them, each with an empty buff
    // list and six card entries.
    for (int i = 0; i < 2; ++i) {
        RECOVER_BATTLE::kvStageInfo* r = mgr->AddStageInfo();
        r->SetBuffSkillData(&none);
        for (int slot = 0; slot < 6; ++slot)
            r->AddCardInfo();
    }
    ASSERT_TRUE(mgr->SaveStageInfo(0));
    ASSERT_TRUE(mgr->SaveStageInfo(1));
    // The saves are queued, so they must be finished before ClearData() drops the records from
    // memory. What stays is the disk's copy and the settings count of 2, as after a restart.
    ASSERT_EQ(mgr->finishSaves(), kvBattleRecoverMgr::SaveState::Done);
    mgr->ClearData();
    ASSERT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 2);
    start(1104);
    BattlePlayer p = player();
    p.setStopState(kvBattleFSM::kSkillTurn);
    p.play(10);
    // Had the two leftover records been resumed, the battle would not have begun at wave 1.
    EXPECT_NE(trace.str().find("wave 1 of 3 begins"), std::string::npos) << trace.str();
    EXPECT_EQ(battle()->getWaveIndex(), 0);
}

// After an accepted report a failing later step is retried on its own: the report goes once.
TEST_F(BattleServer, ARetryAfterTheReportWasTakenNeverSendsItAgain) {
    // Only the deck request fails, and it comes after the report, so the result steps stop at 3
    // with the report already accepted.
    start(1104, {{"/card/carddeck_multi.php", R"({"ServerResult": "33", "ResponseData": ""})"}});
    BattlePlayer p = player();
    p.setStopState(kvBattleFSM::kAllClear);
    ASSERT_EQ(p.play(600).outcome, BattlePlayer::Outcome::Cleared) << trace.str();
    ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10.0));
    EXPECT_EQ(battle()->getResultStep(), 3);
    EXPECT_EQ(popupText(), "The request failed. Try again?");
    for (int retry = 0; retry < 2; ++retry) {
        kvPopUpMgr::instance()->getCurrentPopup()->pressedConfirmBtn(nullptr);
        // The wait that follows accepts any popup, so time passes first to let the answered one
        // close and the new failure come up.
        h.advance(0.2);
        ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 5.0));
    }
    EXPECT_EQ(countOf(serverLog(), "/battle/end.php"), 1) << serverLog();
    // One first try and two retries make three deck requests, while the report count above stays
    // at 1.
    EXPECT_EQ(countOf(serverLog(), "/card/carddeck_multi.php"), 3) << serverLog();
    // "No" on the network failure: the quest map.
    kvPopUpMgr::instance()->getCurrentPopup()->pressedCancelBtn(nullptr);
    ASSERT_TRUE(h.runUntil([this] { return scene() == SCENE_MOVE_AREA; }, 5.0));
}

// A slow disk: the resume records are still on their way when the battle scene goes.
static int slowFlush(int fd) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    return ::fsync(fd);
}

TEST_F(BattleServer, AFailedOrMalformedReportKeepsTheStageFilesForAResume) {
    kvBattleRecoverMgr::sharedInstance()->flushes().setFileFlush(&slowFlush);
    const struct {
        const char* answer;
        // Left empty, the text is not compared; the malformed answer is then told apart by the
        // scene its "no" leads to.
        const char* contents; // of the failure popup
        int sceneAfterNo;
    } cases[] = {
        {R"({"ServerResult": "33", "ResponseData": ""})", "The request failed. Try again?", SCENE_MOVE_AREA},
        {R"({"ServerResult": "1", "ResponseData": "not a result"})", "", SCENE_TITLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        start(1104, {{"/battle/end.php", c.answer}});
        BattlePlayer p = player();
        p.setStopState(kvBattleFSM::kAllClear);
        ASSERT_EQ(p.play(600).outcome, BattlePlayer::Outcome::Cleared) << trace.str();
        ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10.0));
        // Step 0 is the report itself: nothing after it has run, which is why a retry has to send
        // it again.
        EXPECT_EQ(battle()->getResultStep(), 0);
        if (*c.contents) {
            EXPECT_EQ(popupText(), c.contents);
        }
        // A retry sends the report again (it was not taken), then "no" leaves it unreported.
        kvPopUpMgr::instance()->getCurrentPopup()->pressedConfirmBtn(nullptr);
        h.advance(0.2);
        ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 5.0));
        // The first report and one retry make two. The count starts over in each case, as each
        // case starts its own server.
        EXPECT_EQ(countOf(serverLog(), "/battle/end.php"), 2) << serverLog();
        kvPopUpMgr::instance()->getCurrentPopup()->pressedCancelBtn(nullptr);
        ASSERT_TRUE(h.runUntil([&] { return scene() == c.sceneAfterNo; }, 5.0)) << scene();
        h.advance(0.5);
        EXPECT_TRUE(stageFilesKept(1104));
        // Every wave's record is named once the scene has gone, however slow the disk.
        EXPECT_EQ(eng::Settings::getInstance()->getIntegerForKey("SaveBattleStageInfo"), 3);
        // The kept stage would otherwise carry over, so the popup, the stage files and the server
        // are all cleared before the next case.
        kvPopUpMgr::instance()->cleanupPopup();
        clearSAreaInfoFromFile();
        env.server.reset();
        trace.str("");
    }
}

TEST_F(BattleServer, AContinuePaidInVozGoesOnWithFullHpAndOneMoreContinue) {
    start(1105);
    const int voz = kvUserStatus::Instance()->voz().get();
    // The continue costs 5 voz, so the balance the server hands out must cover it for the paid
    // road to be taken.
    ASSERT_GE(voz, 5);
    BattlePlayer p = player();
    p.setContinueAnswers({true});
    // The player answers the question with yes and stops in the state after it, where payment,
    // refill and the record's continue count can be checked before the fight moves on.
    p.setStopState(kvBattleFSM::kGameContinue);
    p.play(180);
    ASSERT_EQ(state(), kvBattleFSM::kGameContinue) << trace.str();
    EXPECT_EQ(kvUserStatus::Instance()->voz().get(), voz - 5);
    EXPECT_EQ(battle()->getPartyHp(), battle()->getPartyMaxHp());
    EXPECT_EQ(battle()->getStageRecord()->continues.get(), 1);
    EXPECT_EQ(countOf(serverLog(), "/battle/continue.php"), 1);
    // The battle goes on: the next skill turn comes.
    ASSERT_TRUE(h.runUntil([this] { return state() == kvBattleFSM::kSkillTurn; }, 10.0)) << trace.str();
}

// A refused continue asks again; a lost connection offers a retry whose "no" asks again.
TEST_F(BattleServer, FailedContinueRequestsAskTheQuestionAgain) {
    const struct {
        const char* answer;  // null: the server is gone when the request goes
        const char* failure; // the failure popup's contents, null when the question comes back at once
    } cases[] = {
        {R"({"ServerResult": "4", "ResponseData": ""})", nullptr},
        {nullptr, "The request failed. Try again?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "no server");
        // Both branches spell out the map type because a conditional expression cannot take its
        // type from braces.
        start(1105, c.answer ? std::map<std::string, std::string>{{"/battle/continue.php", c.answer}}
                             : std::map<std::string, std::string>{});
        BattlePlayer p = player();
        // The play stops at the question itself, with no answers given to the player, so the test
        // presses the buttons by hand.
        p.setStopState(kvBattleFSM::kGameContinueCheck);
        p.play(180);
        ASSERT_EQ(state(), kvBattleFSM::kGameContinueCheck) << trace.str();
        ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 3.0));
        h.advance(0.3);
        const int voz = kvUserStatus::Instance()->voz().get();
        // The server is stopped only now, since signing in, starting the stage and fighting up to
        // the defeat all need it.
        if (!c.answer)
            env.server->stop();
        kvPopUpMgr::instance()->getCurrentPopup()->pressedConfirmBtn(nullptr); // continue
        // First the question has to close, then a popup has to come; with the second wait alone,
        // the old question could pass for the new one.
        ASSERT_TRUE(h.runUntil([] { return !kvPopUpMgr::instance()->isPopup(); }, 2.0));
        ASSERT_TRUE(h.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 3.0));
        // A request to a stopped server never reaches its log, so the count is checked only for
        // the refused case.
        if (c.answer) {
            EXPECT_EQ(countOf(serverLog(), "/battle/continue.php"), 1) << serverLog();
        }
        // A failed continue changes nothing: no voz is taken, the party stays at 0 HP and the
        // battle still waits at the question.
        EXPECT_EQ(kvUserStatus::Instance()->voz().get(), voz);
        EXPECT_EQ(battle()->getPartyHp(), 0u);
        EXPECT_EQ(state(), kvBattleFSM::kGameContinueCheck);
        if (c.failure) {
            EXPECT_EQ(popupText(), c.failure);
            // "No" here only declines the retry. It does not give up the battle, so a popup is up
            // again a second later in the same state.
            kvPopUpMgr::instance()->getCurrentPopup()->pressedCancelBtn(nullptr);
            h.advance(1.0);
            EXPECT_EQ(state(), kvBattleFSM::kGameContinueCheck);
            EXPECT_TRUE(kvPopUpMgr::instance()->isPopup());
        }
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        env.server.reset();
        trace.str("");
    }
}

} // namespace
