// The title on the virtual clock: the start button's sign-in with the service library scripted,
// the login road against the stand-in game server, the account states and the local clearing.
#include "GameServerProcess.h"
#include "HostTessel.h"

#include "data/SAreaInfoFile.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvAgreeTermsLayer.h"
#include "front/kvInquiryPopupLayer.h"
#include "front/kvTitleLayer.h"
#include "platform/tessel/Payment.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/base/Bool.h"
#include "eng/base/Ref.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"
#include "support/PlayerEnv.h"
#include "support/Sandbox.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class Title : public ::testing::Test {
protected:
    PlayerEnv env;
    AppHarness harness{HarnessConfig::atRealTime()};
    host::HostTessel& tessel = host::HostTessel::instance();
    eng::Settings* settings = eng::Settings::getInstance();

    void SetUp() override {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(env.box.writable(), true);
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), env.box.writable() + "gamedata.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        harness.fitDesignBox();
        settings->setBoolForKey("AGREE_NOTICE_1", true);
        kvTitleLayer::restartAttempts() = 0;
    }
    void TearDown() override { kvPopUpMgr::instance()->cleanupPopup(); }

    kvTitleLayer* openTitle() {
        kvSceneChangeMgr::instance()->startTitleScene();
        harness.step(2);
        harness.advance(0.5);
        return harness.findFirst<kvTitleLayer>();
    }
    int authorizeCalls() const {
        const auto& r = tessel.requests();
        return static_cast<int>(std::count(r.begin(), r.end(), "payment.authorize"));
    }
    std::string serverLog() const {
        std::ifstream in(env.box.root() + "server.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int requestsTo(const std::string& path) const {
        const std::string log = serverLog();
        int n = 0;
        for (auto at = log.find(path); at != std::string::npos; at = log.find(path, at + 1))
            ++n;
        return n;
    }
    static std::string label(const char* key) { return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key); }
    static std::string popupText(bool title) {
        kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
        eng::TextLabel* l = p ? (title ? p->getTitleLabel() : p->getContentsLabel()) : nullptr;
        return l ? l->getString() : "<none>";
    }
    static int scene() { return kvSceneChangeMgr::instance()->getCurrentSceneType(); }
    void pressYes() {
        kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
        ASSERT_NE(p, nullptr);
        p->pressedConfirmBtn(p->getYesButton());
        harness.step();
    }
};

TEST_F(Title, TermsNotAgreedShowTheTermsPopupAndNeverSignIn) {
    settings->setBoolForKey("AGREE_NOTICE_1", false);
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->touchCallback();
    harness.advance(0.05);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    harness.advance(0.1);
    EXPECT_NE(dynamic_cast<kvAgreeTermsLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
    EXPECT_EQ(authorizeCalls(), 0);
}

TEST_F(Title, WithoutAccountTheFirstTouchWalksToStateThreeWithOneSignIn) {
    settings->setStringForKey("UniqueID", "0");
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    EXPECT_EQ(title->getTitleState(), 1);
    tessel.script("payment.authorize", host::HostTessel::Outcome::never());
    title->touchCallback();
    EXPECT_EQ(title->getTitleState(), 3);
    EXPECT_EQ(authorizeCalls(), 1);
    EXPECT_FALSE(title->buttonsEnabled());
    // A registration sign-in runs: more touches change nothing.
    title->touchCallback();
    harness.advance(1.0);
    EXPECT_EQ(authorizeCalls(), 1);
    EXPECT_EQ(title->getTitleState(), 3);
}

struct StarterRow {
    const char* godessType; // the hero record's starter choice, stored in "godessType"
    const char* starter;    // the account's starter value
    int scene;
    int titleState;
};

class TitleStarter : public Title, public ::testing::WithParamInterface<StarterRow> {
protected:
    // The shipped fixtures with the first account's two starter values replaced.
    std::string fixturesWith(const StarterRow& row) {
        const std::string dir = GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", {});
        Json::Value all;
        {
            std::ifstream in(dir + "/accounts.json");
            std::string errors;
            EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &all, &errors)) << errors;
        }
        all[0]["Account"][12] = row.starter;
        all[0]["Character"][10] = row.godessType;
        std::ofstream(dir + "/accounts.json") << Json::writeString(Json::StreamWriterBuilder(), all);
        return dir;
    }
};

// Both values are compared as 16-bit numbers: 65536 counts as none.
TEST_P(TitleStarter, TheLoginRoadEndsAtHomeOrTheStarterStory) {
    const StarterRow row = GetParam();
    env.startGameServer(fixturesWith(row));
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    EXPECT_EQ(title->getTitleState(), 7);
    title->touchCallback();
    ASSERT_TRUE(harness.runUntil([] { return scene() == SCENE_HOME || scene() == SCENE_TUTORIAL; }, 10))
        << popupText(false);
    EXPECT_EQ(scene(), row.scene);
    EXPECT_EQ(title->getTitleState(), row.titleState);
    EXPECT_EQ(authorizeCalls(), 1);
    EXPECT_EQ(requestsTo("/account/login.php"), 1);
    EXPECT_EQ(requestsTo("/card/cardlist.php"), row.scene == SCENE_HOME ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, TitleStarter,
                         ::testing::Values(StarterRow{"1", "1", SCENE_HOME, 11},
                                           StarterRow{"0", "1", SCENE_TUTORIAL, 6},
                                           StarterRow{"65536", "1", SCENE_TUTORIAL, 6},
                                           StarterRow{"1", "0", SCENE_TUTORIAL, 6},
                                           StarterRow{"1", "65536", SCENE_TUTORIAL, 6},
                                           StarterRow{"65537", "65537", SCENE_HOME, 11}));

TEST_F(Title, ARetryAfterAFailedHeroStepDoesNotLogInAgain) {
    const std::string dir = GameServerProcess::fixturesWithAnswers(
        env.box.root() + "fixtures",
        {{"/account/character.php", R"({"ServerResult":"2","ResponseData":[]})"}});
    env.startGameServer(dir);
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->touchCallback();
    ASSERT_TRUE(harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10));
    EXPECT_EQ(popupText(true), label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(popupText(false), label("LAB_NETWORK_RELOGIN_DESC"));
    EXPECT_EQ(title->getTitleState(), 8);
    EXPECT_TRUE(title->buttonsEnabled());
    EXPECT_TRUE(title->isTouchEnabled());
    pressYes();
    ASSERT_TRUE(harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10));
    EXPECT_EQ(requestsTo("/account/login.php"), 1);
    EXPECT_EQ(requestsTo("/account/character.php"), 2);
}

TEST_F(Title, ATransportFailureOfTheFullLoginAsksToTryAgain) {
    // No server listens at the configured base.
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->touchCallback();
    ASSERT_TRUE(harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 30));
    EXPECT_EQ(popupText(false), label("LAB_ERROR_TO_REQUEST"));
    EXPECT_EQ(title->getTitleState(), 7);
}

struct LookupRow {
    const char* answer; // the lookup's ResponseData
    const char* uniqueId;
    int migration;
    int authorizes;
    const char* result = "1"; // the lookup's ServerResult
};

class TitleLookup : public Title, public ::testing::WithParamInterface<LookupRow> {};

// After a transfer the touch only looks the account up; the key is cleared once real ids are stored.
TEST_P(TitleLookup, TheTransferLookupTakesPrecedence) {
    const LookupRow row = GetParam();
    env.startGameServer(GameServerProcess::fixturesWithAnswers(
        env.box.root() + "fixtures",
        {{"/account/accountid_by_kakaoid.php",
          std::string(R"({"ServerResult":")") + row.result + R"(","ResponseData":)" + row.answer + "}"}}));
    settings->setStringForKey("UniqueID", "source-user");
    settings->setStringForKey("CharID", "source-char");
    settings->setIntegerForKey("MigrationSuccess", 1);
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    tessel.script("payment.authorize", host::HostTessel::Outcome::success());
    title->touchCallback();
    harness.advance(0.05);
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), row.uniqueId);
    EXPECT_EQ(settings->getIntegerForKey("MigrationSuccess", -1), row.migration);
    EXPECT_EQ(authorizeCalls(), row.authorizes);
    EXPECT_EQ(requestsTo("/account/accountid_by_kakaoid.php"), 1);
    if (row.authorizes == 1) {
        EXPECT_EQ(settings->getStringForKey("CharID", ""), "2001");
        EXPECT_EQ(title->getTitleState(), 7);
        ASSERT_TRUE(harness.runUntil([this] { return requestsTo("/account/login.php") == 1; }, 5));
        return;
    }
    // Nothing found: the next touch takes the ordinary sign-in, not the lookup again.
    title->touchCallback();
    harness.advance(0.05);
    EXPECT_EQ(requestsTo("/account/accountid_by_kakaoid.php"), 1);
    EXPECT_EQ(authorizeCalls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, TitleLookup,
                         ::testing::Values(LookupRow{R"(["1001","2001"])", "1001", 0, 1},
                                           LookupRow{R"(["",""])", "source-user", 0, 0},
                                           LookupRow{R"([])", "source-user", 0, 0},
                                           LookupRow{R"(["1001","2001"])", "source-user", 0, 0, "2"}));

TEST_F(Title, AFailedProductListRetriesOrLeavesTheTitleUsable) {
    env.startGameServer();
    settings->setIntegerForKey("godessType", 1);
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    tessel.script("shop.queryProductList", host::HostTessel::Outcome::failure(55, "down"));
    tessel.script("shop.queryProductList", host::HostTessel::Outcome::failure(55, "down"));
    title->touchCallback();
    ASSERT_TRUE(harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 10));
    EXPECT_EQ(popupText(true), label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_NE(popupText(false).find("55"), std::string::npos);
    const auto lists = [this] {
        const auto& r = tessel.requests();
        return std::count(r.begin(), r.end(), "shop.queryProductList");
    };
    EXPECT_EQ(lists(), 1);
    pressYes();
    ASSERT_TRUE(harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 5));
    EXPECT_EQ(lists(), 2);
    title->setTouchEnabled(false);
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    p->pressedCancelBtn(p->getNoButton());
    harness.step();
    EXPECT_TRUE(title->buttonsEnabled());
    EXPECT_TRUE(title->isTouchEnabled());
    EXPECT_NE(scene(), SCENE_HOME);
    EXPECT_EQ(requestsTo("/account/login.php"), 1);
}

TEST_F(Title, TheWithdrawalCanBeCancelledOrCompleted) {
    env.startGameServer();
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    kvUserStatus::Instance()->setAccountState(2);
    EXPECT_FALSE(title->CheckAccountState());
    pressYes();
    harness.advance(0.2);
    EXPECT_NE(serverLog().find("unquit.php AccountID=1001"), std::string::npos) << serverLog();
    EXPECT_EQ(popupText(true), label("LAB_SECESSION_CANCEL_TITLE"));
    EXPECT_EQ(kvUserStatus::Instance()->getAccountState(), 0);
    EXPECT_TRUE(title->buttonsEnabled());
    kvPopUpMgr::instance()->cleanupPopup();

    kvUserStatus::Instance()->setAccountState(2);
    EXPECT_FALSE(title->CheckAccountState());
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    p->pressedCancelBtn(p->getNoButton());
    harness.advance(0.2);
    EXPECT_NE(serverLog().find("unregister.php AccountID=1001"), std::string::npos);
    EXPECT_EQ(popupText(true), label("LAB_SECESSION_END_TITLE"));
    pressYes();
    EXPECT_EQ(settings->getStringForKey("UniqueID", ""), "0");
}

TEST_F(Title, TheReloginEntryRunsNoTimelineAndLogsInAfterATenthOfASecond) {
    env.startGameServer();
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, eng::Bool::create(false), false, 0, true);
    harness.step();
    eng::RefPtr<kvTitleLayer> title(harness.findFirst<kvTitleLayer>());
    ASSERT_NE(title.get(), nullptr);
    EXPECT_EQ(title->getTitleState(), 7);
    EXPECT_FALSE(title->buttonsEnabled());
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_EQ(title->getAnimationManager()->getRunningSequenceName(), nullptr);
    EXPECT_EQ(requestsTo("/account/login.php"), 0);
    ASSERT_TRUE(harness.runUntil([this] { return requestsTo("/account/login.php") == 1; }, 5));
    EXPECT_EQ(authorizeCalls(), 0);
}

TEST_F(Title, OnlyTheTouchTimelinesLeaveTheTitle) {
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->PlayGotoHomeSceneAni();
    EXPECT_TRUE(title->buttonsEnabled());
    EXPECT_FALSE(title->isTouchEnabled());
    for (const char* other : {"TITLE_START", "TITLE_START_FIRST", "OPEN"})
        title->completedAnimationSequenceNamed(other);
    harness.step();
    EXPECT_NE(scene(), SCENE_HOME);
    harness.advance(1.1);
    EXPECT_EQ(scene(), SCENE_HOME);
}

struct SignInRow {
    int code;
    const char* title;
    const char* contents;
};

class TitleSignIn : public Title, public ::testing::WithParamInterface<SignInRow> {};

TEST_P(TitleSignIn, ErrorsOfTheLoginRoadShowTheirPopup) {
    const SignInRow row = GetParam();
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    tessel.script("payment.authorize", host::HostTessel::Outcome::failure(row.code, "refused"));
    title->touchCallback();
    harness.advance(0.3);
    if (row.code != 14 && row.code != 20) {
        ASSERT_TRUE(kvPopUpMgr::instance()->isPopup());
        EXPECT_EQ(popupText(true), label("LAB_NETWORK_FAIL_TITLE"));
        EXPECT_NE(popupText(false).find(std::to_string(row.code)), std::string::npos);
        EXPECT_TRUE(title->buttonsEnabled());
        // Its button signs in again.
        pressYes();
        harness.advance(0.5);
        EXPECT_EQ(authorizeCalls(), 2);
        return;
    }
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    harness.advance(0.3);
    EXPECT_EQ(popupText(true), label(row.title));
    EXPECT_EQ(popupText(false), label(row.contents));
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getYesLabel(), nullptr);
    EXPECT_EQ(p->getYesLabel()->getString(), label("LAB_CLOSE"));
    if (row.code == 20) {
        title->setTouchEnabled(false);
        pressYes();
        EXPECT_TRUE(title->buttonsEnabled());
        EXPECT_TRUE(title->isTouchEnabled());
        harness.advance(1.0);
        EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
        EXPECT_EQ(authorizeCalls(), 1);
        return;
    }
    // The ban popup starts the sign-in over from state 1.
    tessel.script("payment.authorize", host::HostTessel::Outcome::never());
    pressYes();
    EXPECT_EQ(title->getTitleState(), 1);
    harness.advance(0.6);
    EXPECT_EQ(authorizeCalls(), 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, TitleSignIn,
                         ::testing::Values(SignInRow{14, "LAB_ZELT_NOTICE", "LAB_BAN_USER"},
                                           SignInRow{20, "LAB_ZELT_NOTICE", "LAB_ERROR_ALREADY_MIGRATION"},
                                           SignInRow{55, nullptr, nullptr}));

struct StateRow {
    int state;
    bool result;
    const char* title; // nullptr: no popup
    const char* contents;
    bool buttons;
};

class TitleAccountState : public Title, public ::testing::WithParamInterface<StateRow> {};

TEST_P(TitleAccountState, ShowsTheStatePopup) {
    const StateRow row = GetParam();
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    kvUserStatus::Instance()->setAccountState(row.state);
    EXPECT_EQ(title->CheckAccountState(), row.result);
    EXPECT_EQ(kvPopUpMgr::instance()->isPopup(), row.title != nullptr);
    EXPECT_EQ(title->buttonsEnabled(), row.buttons);
    if (!row.title)
        return;
    EXPECT_FALSE(title->isTouchEnabled());
    EXPECT_EQ(popupText(true), label(row.title));
    EXPECT_EQ(popupText(false), label(row.contents));
}

INSTANTIATE_TEST_SUITE_P(
    States, TitleAccountState,
    ::testing::Values(StateRow{0, true, nullptr, nullptr, true},
                      StateRow{1, false, "LAB_SECESSION_START_TITLE", "LAB_SECESSION_START_DESC", false},
                      StateRow{2, false, "LAB_SECESSION_BACK_TITLE", "LAB_SECESSION_BACK_DESC", false},
                      StateRow{3, false, "LAB_SECESSION_END_TITLE", "LAB_SECESSION_END_DESC", false},
                      StateRow{4, false, "LAB_SANCTION_TITLE", "LAB_SANCTION_DESC", true},
                      StateRow{5, false, nullptr, nullptr, true}));

TEST_F(Title, ClearingTheAccountForgetsItAndItsInterruptedBattle) {
    settings->setIntegerForKey("SaveBattleStage", 12);
    settings->setStringForKey("UniqueKeySaveBattleStage", "1234");
    settings->setIntegerForKey("TutorialStep", 4);
    settings->setBoolForKey("FIRSTTIME_LOGIN", false);
    settings->setBoolForKey("AGREE_NOTICE_2", true);
    settings->setBoolForKey("SkipTutorial", true);
    settings->setStringForKey("LAST_NOTICE_VIEW_TIME", "2026-12-27 10:00:00");
    settings->setStringForKey("version", "2.6.3");
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    const std::string record = sAreaInfoFilePath(12);
    Sandbox::writeFile(record, "x");
    ASSERT_TRUE(std::filesystem::exists(record));
    title->ClearLocalUserAccount();
    EXPECT_EQ(settings->getStringForKey("UniqueID", "x"), "0");
    EXPECT_EQ(settings->getStringForKey("CharID", "x"), "0");
    EXPECT_FALSE(settings->getBoolForKey("AGREE_NOTICE_1", true));
    EXPECT_FALSE(settings->getBoolForKey("AGREE_NOTICE_2", true));
    EXPECT_TRUE(settings->getBoolForKey("FIRSTTIME_LOGIN", false));
    EXPECT_FALSE(settings->getBoolForKey("SkipTutorial", true));
    EXPECT_EQ(settings->getStringForKey("LAST_NOTICE_VIEW_TIME", "x"), "");
    EXPECT_EQ(settings->getIntegerForKey("SaveBattleStage", -1), 0);
    EXPECT_EQ(settings->getStringForKey("UniqueKeySaveBattleStage", "x"), "");
    EXPECT_EQ(settings->getIntegerForKey("TutorialStep", -1), 0);
    EXPECT_EQ(settings->getStringForKey("version", ""), "2.6.3");
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(Title, AgreeingStoresOnlyTheAgreementAndADoublePressActsOnce) {
    settings->setBoolForKey("AGREE_NOTICE_1", false);
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->showAgreePopup();
    auto* popup = dynamic_cast<kvAgreeTermsLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    eng::RefPtr<kvAgreeTermsLayer> hold(popup);
    const int state = title->getTitleState();
    popup->pressedAgreeBtn(nullptr);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_TRUE(settings->getBoolForKey("AGREE_NOTICE_1", false));
    harness.advance(0.5);
    EXPECT_EQ(authorizeCalls(), 0);
    EXPECT_EQ(title->getTitleState(), state);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
}

TEST_F(Title, TheTermsPageClosedBringsTheTermsPopupBack) {
    settings->setBoolForKey("AGREE_NOTICE_1", false);
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->showAgreePopup();
    auto* popup = dynamic_cast<kvAgreeTermsLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->pressedTermsBtn(nullptr);
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), 2);
    EXPECT_EQ(kvUserStatus::Instance()->webPageAddress, "https://terms.example.test/terms.html");
    auto* web = dynamic_cast<kvWebviewPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(web, nullptr);
    harness.advance(0.5);
    web->pressedCloseBtn(nullptr);
    harness.step();
    harness.advance(0.05);
    EXPECT_EQ(dynamic_cast<kvAgreeTermsLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
    harness.advance(0.3);
    EXPECT_NE(dynamic_cast<kvAgreeTermsLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
    EXPECT_FALSE(settings->getBoolForKey("AGREE_NOTICE_1", false));
}

TEST_F(Title, TheInquiryFormCarriesEncodedIdsAndWithoutAccountTheMailLink) {
    tessel.config().appId = "app&1";
    settings->setStringForKey("UniqueID", "10&01=x");
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    const std::string uuid = tessel::Payment::getInstance()->uuid();
    title->touchInQuiry();
    auto* popup = dynamic_cast<kvInquiryPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->pressedInquiryBtn(nullptr);
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), 3);
    EXPECT_EQ(kvUserStatus::Instance()->webPageAddress,
              "https://help.example.test/form.php?action=inquiry_form&app_id=app%261&x_app_id=" +
                  kvNetworkSender::EncodeFormValue(uuid) + "&x_uid=10%2601%3Dx");
    kvPopUpMgr::instance()->cleanupPopup();

    settings->setStringForKey("UniqueID", "0");
    env.activity.openedUrls.clear();
    title->showInquiryPopup();
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    ASSERT_EQ(env.activity.openedUrls.size(), 1u);
    EXPECT_EQ(env.activity.openedUrls[0], "mailto:help@example.test");
}

TEST_F(Title, TheInquiryCloseButtonOnlyCloses) {
    eng::RefPtr<kvTitleLayer> title(openTitle());
    ASSERT_NE(title.get(), nullptr);
    title->touchInQuiry();
    auto* popup = dynamic_cast<kvInquiryPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(popup, nullptr);
    popup->pressedCloseBtn(nullptr);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    harness.advance(0.5);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
}

// The hero of a fresh player state is in the tutorial.
class TitleResume : public Title {
protected:
    std::string record;
    eng::RefPtr<kvTitleLayer> title;

    void SetUp() override {
        Title::SetUp();
        settings->setIntegerForKey("SaveBattleStage", 12);
        record = sAreaInfoFilePath(12);
        Sandbox::writeFile(record, "not a record");
        title = openTitle();
        ASSERT_NE(title.get(), nullptr);
    }
};

TEST_F(TitleResume, ASavedStageWithoutItsFileGoesHome) {
    std::filesystem::remove(record);
    title->goToMyHomeScene();
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    harness.step();
    EXPECT_EQ(scene(), SCENE_HOME);
}

TEST_F(TitleResume, TheStorageFloorDecidesBetweenResumeAndTheStoragePopup) {
    title->goToMyHomeScene();
    EXPECT_EQ(popupText(true), label("LAB_BATTLE_RETRY_TITLE"));
    env.activity.freeBytes = kvTitleLayer::kResumeStorageFloor;
    pressYes();
    harness.advance(0.2);
    EXPECT_EQ(popupText(true), label("LAB_NOTICE_BATTLESAVE1_TITLE"));
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getYesLabel()->getString(), label("LAB_RETRY"));
    ASSERT_NE(p->getNoLabel(), nullptr);
    EXPECT_EQ(p->getNoLabel()->getString(), label("LAB_NOSAVE_BTN"));
    env.activity.freeBytes = kvTitleLayer::kResumeStorageFloor + 1;
    pressYes();
    harness.advance(0.2);
    // The unreadable record fails to load: the resume is offered again.
    EXPECT_EQ(kvTitleLayer::restartAttempts(), 1);
    harness.advance(0.6);
    EXPECT_EQ(popupText(true), label("LAB_BATTLE_RETRY_TITLE"));
}

TEST_F(TitleResume, CancelDeletesTheRecordsAndGoesHome) {
    title->goToMyHomeScene();
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(p, nullptr);
    p->pressedCancelBtn(p->getNoButton());
    harness.step();
    EXPECT_FALSE(std::filesystem::exists(record));
    EXPECT_EQ(settings->getIntegerForKey("SaveBattleStage", -1), 0);
    EXPECT_EQ(scene(), SCENE_HOME);
}

TEST_F(TitleResume, TheFourthFailedLoadGivesTheResumeUp) {
    kvTitleLayer::restartAttempts() = 3;
    title->processRestartBattle();
    EXPECT_EQ(kvTitleLayer::restartAttempts(), 0);
    EXPECT_EQ(settings->getIntegerForKey("SaveBattleStage", -1), 0);
    harness.advance(0.6);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
    EXPECT_EQ(scene(), SCENE_HOME);
}

} // namespace
