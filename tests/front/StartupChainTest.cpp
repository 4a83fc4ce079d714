// The start-up chain on the virtual clock against the stand-in game server and a loopback content
// server: one row per configuration answer, version file and stored account.
#include "GameServerProcess.h"
#include "HostActivity.h"
#include "HostPlatform.h"
#include "HostTessel.h"
#include "TestCa.h"

#include "data/kvNetworkMgr.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUpdateLayer.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"
#include "front/kvClientUpdatePopupLayer.h"
#include "front/kvMaintenanceLayer.h"
#include "front/kvSceneLogoLayer.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"

#include "NginxServer.h"
#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace {

constexpr const char* kKey = "startup-signing-key-0001";

enum class Config { Ok, Maintenance1, Maintenance2, OldClient, Result2, NotObject, HttpDomain };
enum class File { Due, NotDue, Empty, Html, NotJson };

struct Row {
    const char* name;
    Config config;
    File file;
    const char* uniqueId; // nullptr: none stored
    int scene;            // -1: a popup stops the chain
    const char* title;    // label key or literal of the popup shown
    const char* contents;
    int gotoUpdate; // -1: not stored
    int step;
};

const Row kRows[] = {
    {"UpdateDue", Config::Ok, File::Due, "1001", SCENE_UPDATE, nullptr, nullptr, 1, 3},
    {"NoUpdate", Config::Ok, File::NotDue, "1001", SCENE_TITLE, nullptr, nullptr, 0, 3},
    {"NoAccountEvenWhenDue", Config::Ok, File::Due, nullptr, SCENE_TUTORIAL, nullptr, nullptr, 1, 3},
    {"NoAccountStoredZero", Config::Ok, File::NotDue, "0", SCENE_TUTORIAL, nullptr, nullptr, 0, 3},
    {"Maintenance", Config::Maintenance1, File::NotDue, "1001", -1, "Down for work", "Back at noon", -1, 0},
    {"MaintenanceTwoIsNone", Config::Maintenance2, File::NotDue, "1001", SCENE_TITLE, nullptr, nullptr, 0, 3},
    {"ClientTooOld", Config::OldClient, File::Due, "1001", -1, nullptr, nullptr, -1, 0},
    // A refused answer names no content server: the gates are skipped and the version file is not found.
    {"RefusedAnswerSkipsTheGates", Config::Result2, File::NotDue, "1001", -1, "LAB_NETWORK_FAIL_TITLE",
     "LAB_ERROR_TO_REQUEST", -1, 2},
    {"NotAnObject", Config::NotObject, File::Due, "1001", -1, "LAB_NETWORK_FAIL_TITLE",
     "LAB_NETWORK_RELOGIN_DESC", -1, 0},
    {"HttpDomain", Config::HttpDomain, File::Due, "1001", -1, "LAB_NETWORK_FAIL_TITLE",
     "LAB_NETWORK_RELOGIN_DESC", -1, 0},
    {"EmptyFile", Config::Ok, File::Empty, "1001", -1, "LAB_NETWORK_FAIL_TITLE", "LAB_ERROR_TO_REQUEST", -1,
     2},
    {"HtmlPage", Config::Ok, File::Html, "1001", -1, "LAB_NETWORK_FAIL_TITLE", "LAB_ERROR_TO_REQUEST", -1, 2},
    {"NotJson", Config::Ok, File::NotJson, "0", -1, "LAB_NETWORK_FAIL_TITLE", "LAB_ERROR_TO_REQUEST", -1, 2},
};

class StartupChain : public ::testing::TestWithParam<Row> {
protected:
    AppHarness harness;
    GameDataSandbox sandbox;
    host::HostActivity& activity = host::HostActivity::instance();
    TestCaFiles ca;
    std::unique_ptr<NginxServer> content;
    std::unique_ptr<GameServerProcess> server;

    void SetUp() override {
        sandbox.useGameResources();
        eng::Settings::resetInstance();
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::MemorySettingsBackend>());
        ASSERT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
        host::HostTessel::instance().setDeviceFolder(sandbox.writable());
        activity.versionName = "2.6.0";
        ca = createTestCa(sandbox.root() + "ca");
        eng::HttpClient::getInstance()->setCaFile(ca.caCert);
        eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
        NginxServer::Options options;
        options.certFile = ca.serverCert;
        options.keyFile = ca.serverKey;
        content = std::make_unique<NginxServer>(www(), options);
        kvPlayerStateLink::reset();
    }
    void TearDown() override {
        kvPopUpMgr::instance()->cleanupPopup();
        server.reset();
        content.reset();
        kvUserStatus::DeleteInstance();
        kvPlayerStateLink::reset();
        kvSqlite3Mgr::DeleteInstance();
    }

    std::string www() const { return sandbox.root() + "www/"; }
    void serve(const std::string& bytes) { Sandbox::writeFile(www() + "version.json", bytes); }

    std::string configAnswer(Config config) {
        Json::Value data;
        data["CUPON_FUNCTION"] = "1";
        data["GUEST_LOGIN_FUNCTION"] = "0";
        data["CDN_ADDRESS"] = content->base();
        data["System_Check"] = config == Config::Maintenance1   ? "1"
                               : config == Config::Maintenance2 ? "2"
                                                                : "0";
        data["System_Sub"] = "Down for work";
        data["System_Comment"] = "Back at noon";
        data["Domain"] = "https://127.0.0.1:" + std::to_string(port_) + "/Vostrel";
        data["TS_Type"] = "ORIGIN";
        data["Version"] = config == Config::OldClient ? "2.7.0" : demanded;
        Json::Value root;
        root["ServerResult"] = config == Config::Result2 ? "2" : "1";
        root["ResponseData"] = data;
        if (config == Config::NotObject)
            root["ResponseData"] = "maintenance";
        if (config == Config::HttpDomain)
            root["ResponseData"]["Domain"] = "http://127.0.0.1/Vostrel";
        return Json::writeString(Json::StreamWriterBuilder(), root);
    }

    void startServer(Config config) {
        GameServerConfig c;
        c.certFile = ca.serverCert;
        c.keyFile = ca.serverKey;
        c.signingKey = kKey;
        c.logFile = sandbox.root() + "server.log";
        // The phone runs on the virtual clock, the server on its own.
        c.maxClockSkewSeconds = 1L << 40;
        // The server's port is its own: the first run learns it, the answers then name it.
        server = std::make_unique<GameServerProcess>(c);
        port_ = server->port();
        server.reset();
        c.fixturesDir = GameServerProcess::fixturesWithAnswers(
            sandbox.root() + "fixtures", {{"/account/version_check_new.php", configAnswer(config)}});
        server = std::make_unique<GameServerProcess>(c);
        writeDeployment(server->gameBase());
    }

    void writeDeployment(const std::string& base) {
        Json::Value root;
        root["serverBase"] = base;
        for (const char* type : {"ORIGIN", "QA", "DEV"})
            for (int i = 1; i <= 4; ++i)
                root["credentialSets"][type].append(i == 2 ? std::string(kKey)
                                                           : std::string(type) + "-" + std::to_string(i));
        for (int i = 0; i < 2; ++i) {
            Json::Value pair;
            pair["id"] = "pair-" + std::to_string(i);
            pair["key"] = "key-" + std::to_string(i);
            root["servicePairs"].append(pair);
        }
        root["socialPage"] = "https://social.example/page";
        root["storePage"] = "market://details?id=jp.zelt.orvanthe";
        const std::string file = sandbox.root() + "deployment.json";
        Sandbox::writeFile(file, Json::writeString(Json::StreamWriterBuilder(), root));
        kvDeploymentConfig::setFilePath(file);
        ASSERT_TRUE(kvDeploymentConfig::instance()->load());
        kvUserStatus::DeleteInstance();
    }

    int configRequests() const {
        std::ifstream in(sandbox.root() + "server.log");
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        int count = 0;
        for (size_t at = log.find("version_check_new.php ClientOS=2 AppVersion=2.6.0 WorkType=ORIGIN");
             at != std::string::npos; at = log.find("version_check_new.php ClientOS=2", at + 1))
            ++count;
        return count;
    }

    std::string label(const char* key) {
        const std::string text = kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
        return text.empty() ? key : text;
    }
    std::string popupText(bool title) {
        kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
        eng::TextLabel* l = p ? (title ? p->getTitleLabel() : p->getContentsLabel()) : nullptr;
        return l ? l->getString() : "<none>";
    }
    bool stopped() const {
        return kvPopUpMgr::instance()->isPopup() ||
               kvSceneChangeMgr::instance()->getCurrentSceneType() != SCENE_LOGO;
    }

    // Runs the logo until the chain stops.
    kvSceneLogoLayer* runLogo() {
        kvSceneChangeMgr::instance()->startFirstScene();
        harness.step();
        kvSceneLogoLayer* logo = harness.findFirst<kvSceneLogoLayer>();
        EXPECT_TRUE(harness.runUntil([this] { return stopped(); }, 20));
        return logo;
    }

    std::string demanded = "2.6.0";
    int port_ = 0;
};

TEST_P(StartupChain, StopsOrRoutesAsTheAnswersSay) {
    const Row& row = GetParam();
    startServer(row.config);
    switch (row.file) {
    case File::Due:
        serve(R"({"aos_version": "2.6.1"})");
        break;
    case File::NotDue:
        serve(R"({"aos_version": "2.6.0"})");
        break;
    case File::Empty:
        serve("");
        break;
    case File::Html:
        serve("<html><body>502 Bad Gateway</body></html>");
        break;
    case File::NotJson:
        serve("{\"aos_version\": ");
        break;
    }
    eng::Settings* settings = eng::Settings::getInstance();
    if (row.uniqueId)
        settings->setStringForKey("UniqueID", row.uniqueId);
    kvSceneChangeMgr::instance()->startFirstScene();
    harness.step();
    eng::RefPtr<kvSceneLogoLayer> logo(harness.findFirst<kvSceneLogoLayer>());
    ASSERT_NE(logo.get(), nullptr);
    EXPECT_FALSE(logo->isTouchEnabled());
    ASSERT_TRUE(harness.runUntil([this] { return stopped(); }, 20));

    EXPECT_EQ(configRequests(), 1);
    EXPECT_EQ(logo->getConfigStep(), row.step);
    EXPECT_EQ(settings->hasKey("gotoUpdate"), row.gotoUpdate >= 0);
    if (row.gotoUpdate >= 0) {
        EXPECT_EQ(settings->getIntegerForKey("gotoUpdate"), row.gotoUpdate);
    }
    EXPECT_EQ(settings->getStringForKey("UniqueID", "none"), row.uniqueId ? row.uniqueId : "none");
    EXPECT_FALSE(activity.progressShown);
    if (row.scene >= 0) {
        EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
        EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), row.scene);
        if (row.scene == SCENE_UPDATE) {
            // The update scene was told to start.
            auto* update = dynamic_cast<kvUpdateScene*>(kvSceneChangeMgr::instance()->getLastScene());
            ASSERT_TRUE(update && update->getUpdateLayer());
            eng::TextLabel* status = update->getUpdateLayer()->getTextLabel(UPDATE_TEXT_STATUS);
            ASSERT_NE(status, nullptr);
            EXPECT_EQ(status->getString(), "version check...");
        }
        return;
    }
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_LOGO);
    EXPECT_TRUE(eng::Director::instance()->getTouchDispatcher()->isDispatchEvents());
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(popup, nullptr);
    if (row.config == Config::OldClient) {
        EXPECT_NE(dynamic_cast<kvClientUpdatePopupLayer*>(popup), nullptr);
        return;
    }
    if (row.config == Config::Maintenance1) {
        EXPECT_NE(dynamic_cast<kvMaintenanceLayer*>(popup), nullptr);
    }
    EXPECT_EQ(popupText(true), label(row.title));
    EXPECT_EQ(popupText(false), label(row.contents));
    if (row.step == 0 && row.config != Config::Maintenance1) {
        // OK repeats the configuration step, and only it.
        harness.advance(0.3);
        popup->pressedConfirmBtn(popup->getYesButton());
        harness.step();
        ASSERT_TRUE(harness.runUntil([this] { return stopped(); }, 5));
        EXPECT_EQ(configRequests(), 2);
        EXPECT_EQ(logo->getConfigStep(), 0);
        EXPECT_FALSE(settings->hasKey("gotoUpdate"));
        EXPECT_EQ(popupText(false), label(row.contents));
        return;
    }
    if (row.step != 2 || row.config != Config::Ok)
        return;
    // OK reads the version file again; the configuration is not requested a second time.
    EXPECT_TRUE(logo->isTouchEnabled());
    serve(R"({"aos_version": "2.6.0"})");
    harness.advance(0.3);
    popup->pressedConfirmBtn(popup->getYesButton());
    ASSERT_TRUE(harness.runUntil(
        [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() != SCENE_LOGO; }, 5));
    EXPECT_EQ(configRequests(), 1);
    EXPECT_EQ(settings->getIntegerForKey("gotoUpdate"), 0);
}

// The resource rule: local "version" against "aos_version"; the client rule: the host's version
// name against the configuration's "Version".
struct VersionRow {
    const char* local;  // nullptr: none stored
    const char* served; // the version file's body
    const char* client; // the host's version name
    const char* demanded;
    int gotoUpdate; // -1: the client gate stops first; -2: the version file is unreadable
};

class StartupVersions : public StartupChain {};

TEST_F(StartupVersions, RulesThroughTheChain) {
    const VersionRow rows[] = {
        {"2.6.0", R"({"aos_version": "2.6.1"})", "2.6.0", "2.6.0", 1},
        {"2.6.0", R"({"aos_version": "2.6"})", "2.6.0", "2.6.0", 0},
        {"2.6", R"({"aos_version": "2.6.0"})", "2.6.0", "2.6.0", 1},
        {"2.10.0", R"({"aos_version": "2.9.9"})", "2.6.0", "2.6.0", 0},
        {nullptr, R"({"other": "3.0.0"})", "2.6.0", "2.6.0", 0},
        {nullptr, R"({"aos_version": 3})", "2.6.0", "2.6.0", 0},
        // A part that is no number fails the step: the retry popup, nothing stored.
        {nullptr, R"({"aos_version": "2.6.x1"})", "2.6.0", "2.6.0", -2},
        {nullptr, R"({"aos_version": "2.x.1"})", "2.6.0", "2.6.0", -2},
        {nullptr, R"({"aos_version": "2.6.99999999999"})", "2.6.0", "2.6.0", -2},
        {nullptr, R"({"aos_version": "2..7"})", "2.6.0", "2.6.0", 0},
        {nullptr, R"({"aos_version": "2.6.1"})", "1.3.9", "1.4.0", -1},
        {nullptr, R"({"aos_version": "2.6.1"})", "1.3.0", "2.2.0", 1},
        {nullptr, R"({"aos_version": "2.6.1"})", "2", "2.1", -1},
        {nullptr, R"({"aos_version": "2.6.1"})", "2", "2", 1},
    };
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey("UniqueID", "1001");
    for (const VersionRow& row : rows) {
        SCOPED_TRACE(std::string(row.local ? row.local : "default") + " / " + row.served + " / " +
                     row.client + " / " + row.demanded);
        demanded = row.demanded;
        startServer(Config::Ok);
        serve(row.served);
        activity.versionName = row.client;
        if (row.local)
            settings->setStringForKey("version", row.local);
        else
            settings->setStringForKey("version", "2.6.0");
        settings->setIntegerForKey("gotoUpdate", 7);
        ASSERT_NE(runLogo(), nullptr);
        if (row.gotoUpdate == -2) {
            EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_LOGO);
            EXPECT_EQ(popupText(true), label("LAB_NETWORK_FAIL_TITLE"));
            EXPECT_EQ(popupText(false), label("LAB_ERROR_TO_REQUEST"));
            EXPECT_EQ(settings->getIntegerForKey("gotoUpdate"), 7);
        } else if (row.gotoUpdate < 0) {
            EXPECT_NE(dynamic_cast<kvClientUpdatePopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()),
                      nullptr);
            EXPECT_EQ(settings->getIntegerForKey("gotoUpdate"), 7);
        } else {
            EXPECT_EQ(settings->getIntegerForKey("gotoUpdate"), row.gotoUpdate);
            EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(),
                      row.gotoUpdate ? SCENE_UPDATE : SCENE_TITLE);
        }
        kvPopUpMgr::instance()->cleanupPopup();
        kvSceneChangeMgr::instance()->changeScene(SCENE_LOGO, nullptr, false, 0, true);
        harness.step();
    }
}

TEST_F(StartupChain, MaintenanceSocialPageAndBackAndTheStorePage) {
    const std::string social = "https://social.example/page";
    startServer(Config::Maintenance1);
    serve(R"({"aos_version": "2.6.0"})");
    ASSERT_NE(runLogo(), nullptr);
    auto* maintenance = dynamic_cast<kvMaintenanceLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(maintenance, nullptr);
    EXPECT_EQ(popupText(true), "Down for work");
    EXPECT_EQ(popupText(false), "Back at noon");
    // Nothing below the popup takes a touch.
    EXPECT_TRUE(maintenance->touchBegan(nullptr));
    harness.advance(0.3);
    activity.webViews.clear();
    maintenance->pressedTwitterBtn(nullptr);
    auto* web = dynamic_cast<kvWebviewPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(web, nullptr);
    ASSERT_EQ(activity.webViews.size(), 1u);
    EXPECT_EQ(activity.webViews[0].url, social);
    EXPECT_EQ(activity.webViews[0].tag, 10000);
    EXPECT_EQ(kvUserStatus::Instance()->getWebViewToLink(), 10);
    web->pressedCloseBtn(nullptr);
    EXPECT_NE(dynamic_cast<kvMaintenanceLayer*>(kvPopUpMgr::instance()->getCurrentPopup()), nullptr);
    EXPECT_EQ(popupText(true), "Down for work");
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_LOGO);
}

TEST_F(StartupChain, ClientUpdateOpensTheStorePageAndStays) {
    startServer(Config::OldClient);
    serve(R"({"aos_version": "2.6.0"})");
    ASSERT_NE(runLogo(), nullptr);
    auto* update = dynamic_cast<kvClientUpdatePopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    ASSERT_NE(update, nullptr);
    update->pressedOkBtn(nullptr);
    EXPECT_EQ(activity.openedUrls, std::vector<std::string>{"market://details?id=jp.zelt.orvanthe"});
    EXPECT_EQ(kvPopUpMgr::instance()->getCurrentPopup(), update);
    EXPECT_FALSE(eng::Settings::getInstance()->hasKey("gotoUpdate"));
}

INSTANTIATE_TEST_SUITE_P(Rows, StartupChain, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
