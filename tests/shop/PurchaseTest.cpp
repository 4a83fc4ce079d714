/*
 * Drives purchases from the buy call to the credit: kvIapMgr asks a scripted store, the Java side
 * reports a receipt, the manager queues it in a file and sends it, and the purchase server's
 * answer decides. The fixture compares the player's local Voz, the server's own balance and the
 * receipt lines in the server log. kvIapMgr is a singleton, so it is deleted around each test;
 * deleting it inside a test plays a restart, after which the queue file alone brings receipts
 * back. The tests at the end check queue and catalogue without a server.
 */
#include "GameServerProcess.h"
#include "HostActivity.h"
#include "HostAnalyticsSdk.h"
#include "HostPlatform.h"
#include "HostTessel.h"
#include "TestCa.h"
#include "data/USER_INFO.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "eng/base/Log.h"
#include "eng/base/Ref.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"
#include "framework/kvAppDelegate.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/kvPlatformRoutes.h"
#include "platform/tessel/Payment.h"
#include "platform/tessel/ProductList.h"
#include "shop/kvIapMgr.h"
#include "support/AppHarness.h"
#include "support/DeploymentFile.h"
#include "support/GameDataSandbox.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

// Given to the server and to the deployment file alike; both sides have to hold the same key for
// the client to accept this server.
constexpr const char* kKey = "shop-signing-key-0001";

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value. After a parse
// error the test is marked failed but goes on with whatever was read.
Json::Value parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors)) << errors;
    return v;
}

// A file that does not exist reads as an empty text. The counts of receipts and of refused lines
// rely on this before the first write.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records the purchase result each time the manager calls it back.
class ResultProbe : public eng::Ref {
public:
    // The result is read at the moment of the call, and each call adds an entry. A pack reported
    // twice would show as {1, 1} where the tests expect {1}.
    void onResult(float) { results.push_back(kvIapMgr::Instance()->getPurchaseResult()); }
    std::vector<int> results;
};

// A target whose calls are counted outside it, so that a call after its end would show.
class DoomedTarget : public eng::Ref {
public:
    static int calls;
    void onResult(float) { ++calls; }
};
int DoomedTarget::calls = 0;

// Builds one catalogue element with its numbers written as strings, the form the loader takes; a
// numeric idx stops the loading. pack(2, "F", 2) gives idx "2", the name "P2", 10 Voz and a price
// of 100.
std::string pack(int idx, const char* code, int type, const char* voz = "10") {
    return std::string(R"({"idx": ")") + std::to_string(idx) + R"(", "name": "P)" + std::to_string(idx) +
           R"(", "voz": ")" + voz + R"(", "aos_value": "100", "aos_code": ")" + code +
           R"(", "aos_zelt_id": "z", "product_type": ")" + std::to_string(type) +
           R"(", "service_type": "1"})";
}

// The application's routes, the desktop Java side with its payment stand-in, a running scene for
// the popups and a stand-in game and purchase server over TLS, with the fixture account "1001"
// logged in and the catalogue of the fixture login answer.
class PurchaseTest : public ::testing::Test {
protected:
    // Runs at real time because the server is another process, whose answers a virtual clock would
    // not wait for. Declared first, the harness is also destroyed last, after the sandbox, the
    // server and the application.
    AppHarness harness{HarnessConfig::atRealTime()};
    GameDataSandbox box;
    TestCaFiles ca;
    std::unique_ptr<GameServerProcess> server;
    std::unique_ptr<kvAppDelegate> app;
    host::HostActivity& activity = host::HostActivity::instance();
    host::HostTessel& tessel = host::HostTessel::instance();
    eng::RefPtr<ResultProbe> probe;
    std::unique_ptr<eng::Log::Capture> log;
    int purchaseAnswerDelayMs = 0; // set by a fixture that plays a crash before the answer

    // The requests of the set-up may throw a kvException. It is turned into a test failure that
    // names the request under way and prints the server's log.
    void SetUp() override {
        try {
            setUpAll();
        } catch (kvException e) {
            FAIL() << "request failed in set-up: " << static_cast<int>(e) << " at " << step << "\n"
                   << readText(box.root() + "server.log");
        }
    }
    // Names the request being made, for the failure message in SetUp; it is set just before each
    // one.
    const char* step = "";
    void setUpAll() {
        eng::Settings::resetInstance();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        // The game database is copied into the sandbox, so nothing a test writes reaches the
        // shared fixture.
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), box.writable() + "gamedata.sqlite");
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(box.writable(), true);
        ca = createTestCa(box.root() + "ca");
        ASSERT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
        tessel.setDeviceFolder(box.writable());
        eng::Settings* settings = eng::Settings::getInstance();
        // Has to be set before the first request, since the server's certificate comes from the
        // test authority made above.
        settings->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
        settings->setStringForKey("UniqueID", "1001");
        settings->setStringForKey("CharID", "2001");

        GameServerConfig config;
        config.certFile = ca.serverCert;
        config.keyFile = ca.serverKey;
        config.signingKey = kKey;
        config.logFile = box.root() + "server.log";
        config.purchaseAnswerDelayMs = purchaseAnswerDelayMs;
        server = std::make_unique<GameServerProcess>(config);
        // The deployment file needs the server's address, so the server is started first.
        ASSERT_TRUE(installDeploymentFile(box.root() + "deployment.json", server->gameBase(), kKey));
        settings->setStringForKey(kvUserStatus::kPurchaseBaseKey, server->purchaseBase());
        // Both singletons are dropped once the settings are complete, so the new instances start
        // from this test's account and addresses and not from those of an earlier test.
        kvUserStatus::DeleteInstance();
        kvIapMgr::DeleteInstance();
        step = "version check";
        ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
        step = "login";
        // getResponseData holds the answer to the latest request, so the configuration has to be
        // taken from it before the login replaces it.
        kvUserStatus::Instance()->processGameConfig(kvNetworkMgr::Instance()->getResponseData());
        ASSERT_TRUE(kvUserStatus::Instance()->login());

        kvPlatformRoutes::reset();
        app = std::make_unique<kvAppDelegate>();
        harness.fitDesignBox();
        kvSceneChangeMgr::instance()->changeScene(12, true);
        harness.step(2);
        ASSERT_TRUE(kvIapMgr::Instance()->LoadStoreItem(parse(
            readText(std::string(ORV_SOURCE_DIR) + "/tools/gameserver/fixtures/login.json"))["VozItem"]));
        bool listed = false;
        // The store library needs its product list before a purchase; a code it does not know
        // fails there with 17213 instead of reaching the order.
        tessel::Payment::getInstance()->queryProductList([&](const tessel::ProductList&) { listed = true; },
                                                         [](int, const std::string&) {});
        ASSERT_TRUE(harness.runUntil([&] { return listed; }, 1));
        probe = eng::RefPtr<ResultProbe>(new ResultProbe());
        probe->release(); // the RefPtr keeps the only reference
        // Capturing starts last, so the log begins empty for the test and holds nothing from the
        // set-up.
        log = std::make_unique<eng::Log::Capture>();
    }

    void TearDown() override {
        // Popups and the manager go first, while the application and the server still stand. The
        // settings are reset last, so no account or address passes to the next test.
        kvPopUpMgr::instance()->cleanupPopup();
        kvIapMgr::DeleteInstance();
        kvPlatformRoutes::reset();
        app.reset();
        server.reset();
        kvUserStatus::DeleteInstance();
        eng::Settings::resetInstance();
    }

    // Returns before there is an outcome. The result comes later through the probe, which has to
    // be waited for.
    void buy(int idx) {
        kvIapMgr::Instance()->BuyVoz_Zelt(idx, probe.get(), eng_schedule_selector(ResultProbe::onResult));
    }
    // True as soon as the probe holds any entry, so a test that buys more than once clears the
    // results before the next purchase.
    bool waitForResult(double seconds = 3) {
        return harness.runUntil([&] { return !probe->results.empty(); }, seconds);
    }

    // The balance as the player state holds it, which may differ from the server's while a receipt
    // is still queued.
    int voz() {
        USER_INFO info;
        kvUserStatus::Instance()->getUserInfo(info);
        return info.voz;
    }
    // The account's Voz as the game server holds it (its login answer), the player state untouched.
    int serverVoz() {
        // The bare request is used because kvUserStatus::login() would also send the queued
        // receipts and so change what is being measured. It asks for account 1001 whoever is
        // signed in, and it replaces the latest response data.
        EXPECT_TRUE(kvNetworkSender::Instance()->SendLogin("1001", "2001"));
        return kvJsonText::toInt(
            kvJsonText::item(kvJsonText::item(kvNetworkMgr::Instance()->getResponseData(), 0), 7));
    }
    // The server writes a line for a receipt it has decided on, credited or refused. A receipt
    // that got no answer leaves none, and a log without such lines gives an empty list.
    std::vector<std::string> serverRecord() {
        std::vector<std::string> lines;
        std::istringstream in(readText(box.root() + "server.log"));
        for (std::string line; std::getline(in, line);)
            if (line.find("gameserver: receipt ") == 0)
                lines.push_back(line.substr(std::string("gameserver: receipt ").size()));
        return lines;
    }
    // A repeated receipt is recorded as "already credited", which contains " credited " as well.
    // The second condition keeps it out, so a receipt sent twice counts once.
    int credits() {
        int n = 0;
        for (const std::string& line : serverRecord())
            n += line.find(" credited ") != std::string::npos && line.find("already") == std::string::npos;
        return n;
    }
    // The last popup opened, and the last title and contents shown.
    std::string lastLine(const std::string& prefix) {
        // The scan goes through the whole log and keeps the latest match. If nothing matches the
        // text stays empty, and a caller looking for a title at position 0 then fails as it
        // should.
        std::string found;
        for (const std::string& t : log->texts("popup"))
            if (t.rfind(prefix, 0) == 0)
                found = t;
        return found;
    }
    // The player state made again from the settings and the configuration check (no login), as at
    // a start, with the purchase server at this address.
    void restartPlayerWith(const std::string& accountId, const std::string& purchaseBase) {
        // The settings are written before the player state is deleted, because the next instance
        // reads them. The purchase manager is left alone; a test that plays a full restart deletes
        // it as well.
        eng::Settings::getInstance()->setStringForKey("UniqueID", accountId);
        eng::Settings::getInstance()->setStringForKey(kvUserStatus::kPurchaseBaseKey, purchaseBase);
        kvUserStatus::DeleteInstance();
        ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
        kvUserStatus::Instance()->processGameConfig(kvNetworkMgr::Instance()->getResponseData());
    }
    // The catalogue goes with the manager instance and is not part of the queue file, so it is
    // loaded again after a restart before receipts are credited against it.
    void loadCatalogue() {
        ASSERT_TRUE(kvIapMgr::Instance()->LoadStoreItem(parse(
            readText(std::string(ORV_SOURCE_DIR) + "/tools/gameserver/fixtures/login.json"))["VozItem"]));
    }
    // The refused file has one header line and then one line for each receipt. Four line ends
    // therefore mean three receipts, and a missing file counts as 0 instead of -1.
    int refusedKept() {
        const std::string file = readText(kvIapMgr::refusedFilePath());
        return static_cast<int>(std::count(file.begin(), file.end(), '\n')) - (file.empty() ? 0 : 1);
    }
    // Looks only at log entries from index since onwards, so callers note the size of the log
    // before the action they check. The closing quote in the pattern keeps a longer title from
    // matching.
    bool popupShown(const std::string& title, size_t since) {
        const std::vector<std::string> texts = log->texts("popup");
        for (size_t i = since; i < texts.size(); ++i)
            if (texts[i].find("title \"" + title + "\"") == 0)
                return true;
        return false;
    }
    kvCommonPopupLayer* popup() { return kvPopUpMgr::instance()->getCurrentPopup(); }
    std::string popupText() {
        return popup() && popup()->getContentsLabel() ? popup()->getContentsLabel()->getString() : "";
    }
    void press(bool confirm) {
        // The popup gets 0.3 s for its opening before a button is pressed.
        harness.advance(0.3); // "OPEN"
        ASSERT_NE(popup(), nullptr);
        if (confirm)
            popup()->pressedConfirmBtn(popup()->getYesButton());
        else
            popup()->pressedCancelBtn(popup()->getNoButton());
    }
    // Neither the queue file nor a receipt or bill text reached a log.
    void expectNoSecretsLogged() {
        // The server's log and the client's captured log are searched as one text. An empty string
        // is found in any text, so no receipt with an empty bill text may be queued when this
        // runs.
        std::string logged = readText(box.root() + "server.log");
        for (const auto& r : log->records())
            logged += r.text + "\n";
        for (const auto& r : kvIapMgr::Instance()->receipts()) {
            EXPECT_EQ(logged.find(r.billData), std::string::npos);
            EXPECT_EQ(logged.find(r.billInfo), std::string::npos);
        }
        EXPECT_EQ(logged.find("rc+"), std::string::npos);
        EXPECT_EQ(logged.find("PURCHASE-"), std::string::npos);
        struct stat st {};
        // Before the first save there is no queue file, and then its checks are skipped. If it
        // exists, it must be readable and writable by its owner alone.
        if (::stat(kvIapMgr::queueFilePath().c_str(), &st) == 0) {
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            const std::string file = readText(kvIapMgr::queueFilePath());
            // The header line is cut off, as it holds no receipt data. The first 16 characters of
            // what follows stand for the stored receipts, and a nearly empty body is not searched
            // for.
            const std::string body = file.substr(file.find('\n') + 1);
            if (body.size() > 8) {
                EXPECT_EQ(logged.find(body.substr(0, 16)), std::string::npos);
            }
        }
    }
};

} // namespace

// Each road ends with the pack credited once by the purchase server's word, or not at all.
TEST_F(PurchaseTest, RoadsCreditOnceOnThePurchaseServersWord) {
    // The results column holds what the probe must receive: 1 for a credited purchase, 3 for a
    // cancel, 5 for any other failure. The number in the report is the code sent with a failure. A
    // failure that carries code 1 has to end as 5, or it would pass for a success.
    struct Road {
        const char* name;
        host::HostTessel::PurchaseReport report;
        bool stopServerFirst;
        std::vector<int> results;
        int credited;  // local and at the server
        size_t queued; // receipts left
        int serverCredits;
    };
    using R = host::HostTessel::PurchaseReport;
    // The road that stops the server has to stay last, since nothing starts it again for a road
    // after it.
    const std::vector<Road> roads = {
        {"receipt", R{R::Receipt, 0}, false, {1}, 55, 0, 1},
        {"the same receipt twice", R{R::Twice, 0}, false, {1}, 55, 0, 1},
        {"the Java side reports a cancel", R{R::Failure, 3}, false, {3}, 0, 0, 0},
        {"the Java side reports success as a failure code", R{R::Failure, 1}, false, {5}, 0, 0, 0},
        {"server stopped", R{R::Receipt, 0}, true, {5}, 0, 1, 0},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        probe->results.clear();
        // The roads share one account, one log and one store, so each is measured against the
        // values it started from.
        const int before = voz();
        const int serverBefore = server->running() ? serverVoz() : 0;
        const int creditsBefore = credits();
        const size_t paymentsBefore = activity.partytrackPayments.size();
        const size_t eventsBefore = host::HostAnalyticsSdk::instance().events().size();
        const size_t recordBefore = serverRecord().size();
        const size_t popupsBefore = log->texts("popup").size();
        tessel.scriptReport(road.report);
        buy(2);
        EXPECT_TRUE(isProgressShown());
        if (road.stopServerFirst) {
            // The store has charged; the Java side's report comes on the next frame.
            ASSERT_TRUE(harness.runUntil([] { return kvIapMgr::Instance()->isWaitingForReceipt(); }, 2));
            server->stop();
        }
        ASSERT_TRUE(waitForResult());
        // Some more time passes after the first result, so that a second call or a late popup
        // would show in the checks below.
        harness.advance(0.3);
        EXPECT_EQ(probe->results, road.results);
        EXPECT_EQ(voz(), before + road.credited);
        EXPECT_EQ(kvIapMgr::Instance()->receipts().size(), road.queued);
        EXPECT_FALSE(isProgressShown());
        EXPECT_FALSE(kvIapMgr::Instance()->isWaitingForReceipt());
        // However the road ended, the order is cleared, so the next purchase starts without an old
        // identifier.
        EXPECT_EQ(kvIapMgr::Instance()->getCurrentOrder().purchaseIdentifier(), "");
        // The outcome of the road's own receipt went to the road's target alone (a second report of
        // it is the manager's).
        if (road.report.kind != R::Failure) {
            EXPECT_EQ(kvIapMgr::Instance()->getPendingItem(), 0);
        }
        // The first report belongs to the probe and opens no popup. The second one finds no
        // purchase running, so the manager's own handler announces it.
        EXPECT_EQ(popupShown("Purchase complete", popupsBefore), road.report.kind == R::Twice);
        EXPECT_FALSE(popupShown("Purchase not completed", popupsBefore));
        // An answer of 0 stands for no verdict, and that is why the receipt is still queued; a
        // receipt the server has taken gives 1.
        if (road.stopServerFirst) {
            EXPECT_EQ(kvIapMgr::Instance()->getLastReceiptAnswer(), 0);
        }
        if (server->running()) {
            EXPECT_EQ(serverVoz(), serverBefore + road.credited);
            EXPECT_EQ(credits() - creditsBefore, road.serverCredits);
        }
        // The two reports go once per credit, with the pack's name and price.
        const size_t reported = road.credited ? 1 : 0;
        // An ASSERT, because the last payment is read further down and must exist by then.
        ASSERT_EQ(activity.partytrackPayments.size(), paymentsBefore + reported);
        const auto& events = host::HostAnalyticsSdk::instance().events();
        size_t purchases = 0;
        for (size_t i = eventsBefore; i < events.size(); ++i)
            if (events[i].op == "purchase") {
                ++purchases;
                EXPECT_EQ(events[i].product + events[i].currency, "55 VozJPY");
                EXPECT_DOUBLE_EQ(events[i].price, 600.0);
                EXPECT_FALSE(events[i].campaign.has_value());
            }
        EXPECT_EQ(purchases, reported);
        if (reported) {
            const auto& p = activity.partytrackPayments.back();
            EXPECT_EQ(p.item + "/" + p.currency + "/" + std::to_string(p.count), "55 Voz/JPY/1");
            EXPECT_FLOAT_EQ(p.price, 600.0f);
        }
        // Both reports reach the server and both are recorded, but the second line says "already
        // credited" and moves no balance.
        if (road.report.kind == R::Twice) {
            ASSERT_EQ(serverRecord().size(), recordBefore + 2);
            EXPECT_NE(serverRecord().back().find("already credited"), std::string::npos);
        }
        if (road.queued) {
            const std::string file = readText(kvIapMgr::queueFilePath());
            EXPECT_NE(file.find('\n'), std::string::npos);
            EXPECT_GT(file.size(), 40u);
        }
        expectNoSecretsLogged();
    }
}

// A receipt the purchase server refuses for good is set aside; the purchase behind it is credited
// and its result is its own.
TEST_F(PurchaseTest, RefusedReceiptsAreSetAsideAndThePurchaseBehindThemIsCredited) {
    // The account is the one the receipt is reported under, and refusal is the text the server
    // records: 6 for a pack or bill it does not accept, 2 for an account it does not know.
    struct Poison {
        const char* name;
        const char* account;
        const char* code;
        const char* billData;
        const char* refusal;
    };
    const Poison poisons[] = {
        {"a code the purchase server does not sell", "1001", "voz_unknown", "bill+data/3=", "refused (6)"},
        {"an empty bill text", "1001", "voz_10", "", "refused (6)"},
        {"an account the purchase server does not know", "9999", "voz_10", "bill+data/5=", "refused (2)"},
    };
    kvIapMgr* iap = kvIapMgr::Instance();
    // The refused file is not emptied between the cases, so the expected count grows from 1 to 3.
    int kept = 0;
    for (const Poison& p : poisons) {
        SCOPED_TRACE(p.name);
        probe->results.clear();
        // A receipt takes the account that is signed in when it is added. For 9999 the player is
        // therefore switched before AddReceipt and switched back after it, which leaves a foreign
        // receipt at the head of the queue.
        if (std::string(p.account) != "1001")
            restartPlayerWith(p.account, server->purchaseBase());
        // AddReceipt queues without sending. A code outside the catalogue gives item -1 and is
        // kept all the same.
        iap->AddReceipt(iap->getItemFromCode(p.code), p.code, p.billData, "order-poison");
        if (std::string(p.account) != "1001")
            restartPlayerWith("1001", server->purchaseBase());
        ASSERT_EQ(iap->receipts().size(), 1u);
        EXPECT_EQ(iap->receipts().front().accountId, p.account);
        const int before = voz();
        const int creditsBefore = credits();
        const size_t recordBefore = serverRecord().size();
        const size_t popupsBefore = log->texts("popup").size();

        // This purchase's receipt joins the queue behind the refused one, and the queue is sent in
        // order. The server's record then shows the refusal first and the credit of 55 second.
        buy(2);
        ASSERT_TRUE(waitForResult());
        harness.advance(0.3);
        // The refusal of the older receipt does not reach the probe; the purchase gets the result
        // of its own receipt.
        EXPECT_EQ(probe->results, (std::vector<int>{1}));
        EXPECT_EQ(voz(), before + 55);
        EXPECT_EQ(credits() - creditsBefore, 1);
        EXPECT_TRUE(iap->receipts().empty());
        const std::vector<std::string> record = serverRecord();
        ASSERT_EQ(record.size(), recordBefore + 2);
        EXPECT_NE(record[recordBefore].find(p.refusal), std::string::npos);
        EXPECT_NE(record[recordBefore + 1].find("credited 55 Voz to 1001"), std::string::npos);
        EXPECT_EQ(refusedKept(), ++kept);
        EXPECT_FALSE(
            popupShown("Purchase not completed", popupsBefore)); // the player's purchase went through
        expectNoSecretsLogged();
    }
    // The log names the refusal number and nothing of the account, the pack or the bill.
    EXPECT_EQ(log->texts("iap"),
              (std::vector<std::string>{"receipt refused by the purchase server (6), set aside",
                                        "receipt refused by the purchase server (6), set aside",
                                        "receipt refused by the purchase server (2), set aside"}));
    // The refused file keeps them for a look by hand, private; nothing of them is sent again.
    struct stat st {};
    ASSERT_EQ(::stat(kvIapMgr::refusedFilePath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(readText(kvIapMgr::refusedFilePath()).rfind("orv-receipts 1\n", 0), 0u);
    // A login before and a login after a restart would both send queued receipts. An unchanged
    // record shows that the refused ones are not among them.
    const size_t recordBefore = serverRecord().size();
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    kvIapMgr::DeleteInstance();
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    EXPECT_EQ(serverRecord().size(), recordBefore);

    // Refused with no purchase running, as the Java side reports it: the manager's failure popup.
    activity.buySuccess("voz_unknown", "bill+data/6=", "order-6");
    harness.advance(0.2);
    EXPECT_EQ(lastLine("title ").find("title \"Purchase not completed\""), 0u);
    EXPECT_EQ(refusedKept(), 4);
    kvIapMgr::DeleteInstance();
    EXPECT_TRUE(kvIapMgr::Instance()->receipts().empty()); // gone from the queue file too
}

// No answer from the purchase server is no verdict: the receipts keep their places and go, under the
// account they were reported under, at the next login, also after a restart.
TEST_F(PurchaseTest, UnansweredReceiptsKeepTheirPlacesAndALoginAfterARestartSendsThemUnderTheirAccount) {
    kvIapMgr* iap = kvIapMgr::Instance();
    const std::string purchaseBase = server->purchaseBase();
    // Only the purchase address is replaced by one where nothing answers. The game server stays
    // reachable, so the version check and the logins below still succeed.
    restartPlayerWith("1001", "https://127.0.0.1:1");
    const int before = voz();
    // The receipt is queued within this call, which is why the queue can be checked without
    // running a frame first.
    activity.buySuccess("voz_10", "bill+data/4=", "order-4");
    harness.advance(0.2);
    EXPECT_EQ(lastLine("title ").find("title \"Purchase not completed\""), 0u);
    activity.buySuccess("voz_55", "bill+data/5=", "order-5");
    // The second receipt lines up behind the first. Sending stops short of a verdict for both, so
    // neither the player's Voz nor the refused file changes.
    ASSERT_EQ(iap->receipts().size(), 2u);
    EXPECT_EQ(iap->receipts()[0].code, "voz_10");
    EXPECT_EQ(iap->receipts()[0].item, 1);
    EXPECT_EQ(iap->receipts()[1].code, "voz_55");
    EXPECT_EQ(iap->receipts()[1].accountId, "1001");
    EXPECT_EQ(voz(), before);
    EXPECT_TRUE(serverRecord().empty());
    EXPECT_EQ(refusedKept(), 0);
    harness.advance(0.2);
    // Retried quietly at a login: nothing shown, the order kept.
    size_t popupsBefore = log->texts("popup").size();
    // A login tries the queue again. Since the player started nothing, the failure opens no popup
    // this time.
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    harness.advance(0.2);
    EXPECT_FALSE(popupShown("Purchase not completed", popupsBefore));
    ASSERT_EQ(iap->receipts().size(), 2u);
    EXPECT_EQ(iap->receipts()[0].code, "voz_10");
    // Nor do they end a purchase whose own receipt is not among them.
    tessel.scriptReport({host::HostTessel::PurchaseReport::Nothing, 0});
    buy(5);
    ASSERT_TRUE(harness.runUntil([iap] { return iap->isWaitingForReceipt(); }, 2));
    popupsBefore = log->texts("popup").size();
    // The queue is tried once more without an answer. The waiting purchase has no receipt in it,
    // so it keeps waiting and the probe is not called.
    iap->ProcessReceipt();
    harness.advance(0.3);
    EXPECT_TRUE(iap->isWaitingForReceipt());
    EXPECT_TRUE(probe->results.empty());
    EXPECT_FALSE(popupShown("Purchase not completed", popupsBefore));

    // Restart: both read back from the file. Another player signs in on the device: the receipts go
    // under the account they were reported under, and this player's Voz stay as their login gave them.
    kvIapMgr::DeleteInstance();
    restartPlayerWith("1002", purchaseBase);
    iap = kvIapMgr::Instance();
    loadCatalogue();
    ASSERT_EQ(iap->receipts().size(), 2u);
    // Asks for the balance of 1001, the account of both receipts, although 1002 is now the player
    // on the device.
    const int serverBefore = serverVoz();
    eng::Settings::getInstance()->setStringForKey("CharID", "2002");
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    EXPECT_TRUE(iap->receipts().empty());
    // The two receipts add 10 + 55 = 65 to account 1001. The local 50 is what the login of 1002
    // gave, so the credits of another account were not added to this player.
    EXPECT_EQ(serverVoz(), serverBefore + 65);
    EXPECT_EQ(voz(), 50);
    EXPECT_EQ(credits(), 2);
    EXPECT_NE(serverRecord()[0].find("credited 10 Voz to 1001"), std::string::npos);
    EXPECT_NE(serverRecord()[1].find("credited 55 Voz to 1001"), std::string::npos);
    harness.advance(0.3);
    EXPECT_TRUE(probe->results.empty());
    expectNoSecretsLogged();
}

// A device without an account yet: the receipt waits, also through a restart, and goes under the
// account that signs in.
TEST_F(PurchaseTest, AReceiptBeforeAnyLoginWaitsForOneAndGoesUnderTheSignedInAccount) {
    kvIapMgr::DeleteInstance();
    // The account id "0" stands for no account yet. A receipt reported now is stored with an empty
    // account, which keeps it from being sent although the server is reachable.
    restartPlayerWith("0", server->purchaseBase());
    activity.buySuccess("voz_10", "early+receipt/1=", "EARLY-1");
    ASSERT_EQ(kvIapMgr::Instance()->receipts().size(), 1u);
    EXPECT_EQ(kvIapMgr::Instance()->receipts().front().accountId, "");
    kvIapMgr::Instance()->RetryReceipts(); // a shop visit sends it no more than the report did
    EXPECT_TRUE(serverRecord().empty());
    kvIapMgr::DeleteInstance();
    // The receipt read back from the file must still be waiting, with its account left open.
    ASSERT_EQ(kvIapMgr::Instance()->receipts().size(), 1u);

    eng::Settings::getInstance()->setStringForKey("UniqueID", "1001");
    // The bare login request does not touch the queue, so this is the balance before the waiting
    // receipt is sent.
    const int serverBefore = serverVoz();
    // The full login gives the receipt its account and sends it. The server and the local state
    // then both stand 10 higher, so it was not added twice locally.
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    EXPECT_TRUE(kvIapMgr::Instance()->receipts().empty());
    ASSERT_EQ(serverRecord().size(), 1u);
    EXPECT_NE(serverRecord()[0].find("credited 10 Voz to 1001"), std::string::npos);
    EXPECT_EQ(serverVoz(), serverBefore + 10);
    EXPECT_EQ(voz(), serverBefore + 10);
    // A receipt after the login goes under the account at once.
    activity.buySuccess("voz_10", "later+receipt/2=", "LATER-2");
    EXPECT_EQ(credits(), 2);
}

// The receipt may come before the submit's answer; with none at all the purchase ends once the wait
// is over, and the receipt, when it comes later, is still credited.
TEST_F(PurchaseTest, TheReceiptMeetsItsPurchaseInEitherOrderAndAPurchaseWithoutOneEndsAfterTheWait) {
    kvIapMgr* iap = kvIapMgr::Instance();
    const int before = voz();
    // The receipt is reported from inside the submit, before the submit's own success is called.
    // The manager has to remember that the purchase is already settled.
    tessel.script("shop.submit", host::HostTessel::Outcome::custom([this](JNIEnv* env, jobject l) {
                      activity.buySuccess("voz_55", "first+receipt/1=", "EARLY-55");
                      host::HostTessel::callNative(env, l, "nativeOnSuccess");
                  }));
    buy(2);
    ASSERT_TRUE(waitForResult());
    // Running past the whole wait shows that no timer is left behind which would add a second
    // result of 5 to the 1.
    harness.advance(kvIapMgr::kReceiptWaitSeconds + 1);
    EXPECT_EQ(probe->results, (std::vector<int>{1}));
    EXPECT_EQ(voz(), before + 55);
    EXPECT_EQ(credits(), 1);
    EXPECT_FALSE(iap->isWaitingForReceipt());
    EXPECT_FALSE(isProgressShown());
    // Once the outcome is handed over, the manager is its own target again, ready for receipts
    // that no purchase is waiting for.
    EXPECT_TRUE(iap->hasResultTarget(iap));

    probe->results.clear();
    // From here the opposite case: the submit succeeds and no receipt follows, so the end of the
    // wait settles the purchase.
    tessel.scriptReport({host::HostTessel::PurchaseReport::Nothing, 0});
    buy(2);
    ASSERT_TRUE(harness.runUntil([iap] { return iap->isWaitingForReceipt(); }, 2));
    EXPECT_FALSE(isProgressShown()); // the player is not held while the receipt is awaited
    // One second before the end the purchase must still be open and the probe silent.
    harness.advance(kvIapMgr::kReceiptWaitSeconds - 1);
    EXPECT_TRUE(probe->results.empty());
    EXPECT_TRUE(iap->isWaitingForReceipt());
    harness.advance(1.2); // the wait's end and the 0.1 s hand-over
    EXPECT_EQ(probe->results, (std::vector<int>{5}));
    EXPECT_FALSE(iap->isWaitingForReceipt());
    EXPECT_EQ(voz(), before + 55);
    EXPECT_EQ(iap->getPendingItem(), 0);

    // The purchase has already ended with 5, yet its receipt is still worth 55 Voz, which makes
    // 110 since the start. The manager's popup reports it and the probe keeps its single entry.
    activity.buySuccess("voz_55", "late+receipt/2=", "LATE-55");
    EXPECT_EQ(voz(), before + 110);
    EXPECT_EQ(credits(), 2);
    harness.advance(0.2);
    EXPECT_EQ(lastLine("title ").find("title \"Purchase complete\""), 0u);
    EXPECT_EQ(probe->results, (std::vector<int>{5}));

    // The submit and the restore run behind the progress overlay.
    for (const char* step : {"shop.submit", "shop.restorePurchaseTransaction"}) {
        SCOPED_TRACE(step);
        probe->results.clear();
        // The restore can be reached only through a failed submit, so the submit is made to fail
        // and its popup is confirmed. The restore itself then gives no answer.
        if (std::string(step) == "shop.restorePurchaseTransaction") {
            tessel.script("shop.submit", host::HostTessel::Outcome::failure(4002, "x"));
            tessel.script(step, host::HostTessel::Outcome::never());
            buy(2);
            harness.advance(0.3);
            press(true); // the restore
        } else {
            tessel.script(step, host::HostTessel::Outcome::never());
            buy(2);
        }
        harness.advance(0.5);
        EXPECT_EQ(tessel.requests().back(), step);
        EXPECT_TRUE(isProgressShown());
        EXPECT_TRUE(probe->results.empty());
        // The step does not answer, so nothing else takes the overlay down before the next case.
        hideProgress();
    }

    // Its own receipt, reported first, refused for good: the purchase fails at once, no wait.
    probe->results.clear();
    // The receipt has an empty bill text, which the server refuses for good, and it arrives before
    // the submit's success. The purchase must end with 5 at that success instead of starting the
    // wait.
    tessel.script("shop.submit", host::HostTessel::Outcome::custom([this](JNIEnv* env, jobject l) {
                      activity.buySuccess("voz_55", "", "EMPTY-55");
                      host::HostTessel::callNative(env, l, "nativeOnSuccess");
                  }));
    buy(2);
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(probe->results, (std::vector<int>{5}));
    EXPECT_FALSE(iap->isWaitingForReceipt());
    EXPECT_EQ(iap->getPendingItem(), 0);
    EXPECT_EQ(refusedKept(), 1);
    EXPECT_EQ(voz(), before + 110);
    // As the purchase is over, the time of a full wait must not bring a second failure.
    harness.advance(kvIapMgr::kReceiptWaitSeconds + 1);
    EXPECT_EQ(probe->results, (std::vector<int>{5}));
}

TEST_F(PurchaseTest, FailedSubmitRetriedByTheRestoreReadsTheBalanceBackAndTheReceiptCreditsOnce) {
    // The submit fails after the order was placed. Confirming the popup runs the restore, which
    // succeeds with result 1 but brings no receipt.
    tessel.script("shop.submit", host::HostTessel::Outcome::failure(4002, "store failed"));
    const int before = voz();
    buy(2);
    harness.advance(0.3);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popupText(), "The payment could not be completed (4002).");
    EXPECT_FALSE(isProgressShown());
    press(true); // the restore
    ASSERT_TRUE(waitForResult());
    EXPECT_EQ(probe->results, (std::vector<int>{1}));
    // The balance is read back from the server, which has credited nothing yet. Adding the pack
    // here as well would count it twice when its receipt arrives.
    EXPECT_EQ(voz(), before); // nothing pending was credited
    EXPECT_EQ(kvIapMgr::Instance()->getPendingItem(), 0);
    // The charged purchase's receipt arrives later and is credited once.
    activity.buySuccess("voz_55", "late+receipt/1=", "PURCHASE-LATE");
    EXPECT_EQ(voz(), before + 55);
    EXPECT_EQ(credits(), 1);
    harness.advance(0.2);
    EXPECT_EQ(probe->results.size(), 1u); // the manager's own handler took it
    // The bought list is a text in which each code is followed by a comma; the comma is part of
    // the search so that a longer code cannot match.
    EXPECT_NE(kvIapMgr::Instance()->getPurchasedCodes().find("voz_55,"), std::string::npos);
}

TEST_F(PurchaseTest, CodeOutsideTheCatalogueReachesTheServerAndTheBalanceIsReadBack) {
    kvIapMgr* iap = kvIapMgr::Instance();
    // The server sells "voz_10"; this catalogue does not list it.
    ASSERT_TRUE(iap->LoadStoreItem(parse("[" + pack(2, "voz_55", 1, "50") + "]")));
    EXPECT_EQ(iap->getItemFromCode("voz_10"), -1);
    const int serverBefore = serverVoz();
    // The code has no local entry to tell how many Voz to add. The receipt is sent all the same,
    // and the balance comes from the server after it was accepted.
    activity.buySuccess("voz_10", "bill+data/2=", "order-2");
    EXPECT_EQ(iap->getLastReceiptAnswer(), 1); // the server took it
    EXPECT_TRUE(iap->receipts().empty());
    EXPECT_EQ(serverVoz(), serverBefore + 10);
    EXPECT_EQ(voz(), serverBefore + 10); // read back, not added locally
    harness.advance(0.2);
    EXPECT_EQ(lastLine("title ").find("title \"Purchase complete\""), 0u);
}

TEST_F(PurchaseTest, LibraryFailuresShowTheErrorPopupWhoseConfirmRetriesTheStep) {
    using O = host::HostTessel::Outcome;
    // The retried column is the step that a confirm runs. It is the failed step itself except for
    // the submit, which is followed by the restore. Code 4999 has no text of its own and gets the
    // general one.
    struct Case {
        const char* key;
        int code;
        const char* text;
        const char* retried;
    };
    const std::vector<Case> cases = {
        {"payment.verifyAge", 4001, "The age check failed (4001).", "payment.verifyAge"},
        {"shop.queryOrder", 4999, "An unknown error occurred.", "shop.queryOrder"},
        {"shop.submit", 4002, "The payment could not be completed (4002).",
         "shop.restorePurchaseTransaction"},
        {"shop.restorePurchaseTransaction", 4003, "The unfinished purchase could not be restored (4003).",
         "shop.restorePurchaseTransaction"},
    };
    for (const Case& c : cases) {
        for (bool confirm : {true, false}) {
            SCOPED_TRACE(std::string(c.key) + (confirm ? " confirm" : " cancel"));
            probe->results.clear();
            // To reach the restore, a submit has to fail first and its popup has to be confirmed,
            // which is done after the buy below.
            if (std::string(c.key) == "shop.restorePurchaseTransaction")
                tessel.script("shop.submit", O::failure(4002, "x"));
            tessel.script(c.key, O::failure(c.code, "x"));
            tessel.scriptReport({host::HostTessel::PurchaseReport::Nothing, 0});
            buy(1);
            harness.advance(0.3);
            if (std::string(c.key) == "shop.restorePurchaseTransaction")
                press(true), harness.advance(0.3);
            EXPECT_EQ(popupText(), c.text);
            EXPECT_FALSE(isProgressShown());
            // Taken while the popup is open, so the entry at this index is the first request after
            // the button press. A cancel must leave the count as it is.
            const size_t before = tessel.requests().size();
            press(confirm);
            if (confirm) {
                EXPECT_EQ(tessel.requests().at(before), c.retried);
            } else {
                EXPECT_EQ(tessel.requests().size(), before);
            }
            harness.advance(0.5);
            // A confirmed retry may go on to other steps or popups; they are cleared away so that
            // the next case begins with none open.
            kvPopUpMgr::instance()->cleanupPopup();
            harness.advance(0.3);
            // A cancel ends the road without calling the probe. After a confirm the retried step
            // may deliver a result, so nothing is claimed for it.
            if (!confirm) {
                EXPECT_TRUE(probe->results.empty());
            }
        }
    }
    // A code outside the library's products fails in the library with 17213.
    probe->results.clear();
    // This pack is in the manager's catalogue but not in the library's product list, so the
    // failure comes from the library and is shown with its own code.
    ASSERT_TRUE(kvIapMgr::Instance()->LoadStoreItem(parse("[" + pack(7, "voz_gone", 1) + "]")));
    buy(7);
    harness.advance(0.3);
    EXPECT_EQ(popupText(), "This item cannot be bought now (17213).");
    press(false);
    harness.advance(0.3);
    EXPECT_TRUE(probe->results.empty());
}

TEST_F(PurchaseTest, AgeGroupsCautionAndAPendingIndexWithoutAnEntry) {
    kvIapMgr* iap = kvIapMgr::Instance();
    // Group 0 is stopped at the age check with popup 30 and places no order. Groups 1 to 3 go on
    // to exactly one order each and end with result 1.
    for (int group : {0, 1, 2, 3}) {
        SCOPED_TRACE(group);
        tessel.config().ageGroup = group;
        const size_t ordered = tessel.orderedProducts().size();
        buy(2);
        harness.advance(0.5);
        EXPECT_EQ(iap->getPendingItem(), 0); // cleared by the age check, or by the credit
        EXPECT_EQ(tessel.orderedProducts().size(), ordered + (group == 0 ? 0 : 1));
        if (group == 0) {
            EXPECT_EQ(lastLine("open "), "open 30 POPUP_NONAGE_CHECK.ccbi");
            kvPopUpMgr::instance()->cleanupPopup();
            harness.advance(0.3);
            EXPECT_TRUE(probe->results.empty());
        } else {
            // The road goes on to the submit and the receipt.
            ASSERT_TRUE(waitForResult());
            EXPECT_EQ(probe->results, (std::vector<int>{1}));
            probe->results.clear();
        }
    }

    // An order that needs caution: submitted only from popup 32's confirm; closed otherwise, the
    // road ends without a submit and without a result.
    tessel.config().ageGroup = 3;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // The store answers the order with the caution callback instead of plain success, passing
        // the purchase identifier and the product.
        tessel.script("shop.queryOrder", host::HostTessel::Outcome::custom([](JNIEnv* env, jobject l) {
                          host::HostTessel::callNative(env, l, "nativeOnSuccessNeedsCaution",
                                                       env->NewStringUTF("PURCHASE-C"),
                                                       env->NewStringUTF("voz_55"));
                      }));
        const size_t submits = tessel.submitted().size();
        buy(2);
        harness.advance(0.3);
        EXPECT_EQ(lastLine("open "), "open 32 POPUP_NONAGE_GUIDE.ccbi");
        EXPECT_EQ(tessel.submitted().size(), submits);
        if (confirm) {
            press(true);
            ASSERT_TRUE(waitForResult());
            EXPECT_EQ(tessel.submitted().size(), submits + 1);
            EXPECT_EQ(probe->results, (std::vector<int>{1}));
        } else {
            kvPopUpMgr::instance()->cleanupPopup(); // the back key
            harness.advance(0.5);
            EXPECT_EQ(tessel.submitted().size(), submits);
            EXPECT_TRUE(probe->results.empty());
            // Leaving the popup unconfirmed still cleans up: the manager is its own target again
            // and the order is empty, so the next purchase is not mixed with this one.
            EXPECT_TRUE(iap->hasResultTarget(iap));
            EXPECT_EQ(iap->getCurrentOrder().purchaseIdentifier(), "");
        }
    }
}

TEST_F(PurchaseTest, BuyFailCodesMapAndADestroyedTargetIsForgotten) {
    kvIapMgr* iap = kvIapMgr::Instance();
    // Codes 3 and 4 are kept as they are and the other failure codes tried here become 5. That
    // includes 1, which as a result would mean success.
    for (auto [sent, stored] : std::vector<std::pair<int, int>>{{3, 3}, {4, 4}, {1, 5}, {2, 5}, {7, 5}}) {
        SCOPED_TRACE(sent);
        probe->results.clear();
        iap->setResultTarget(probe.get(), eng_schedule_selector(ResultProbe::onResult));
        showProgress("buying");
        activity.buyFail(sent);
        EXPECT_EQ(iap->getPurchaseResult(), stored);
        EXPECT_FALSE(isProgressShown());
        EXPECT_TRUE(probe->results.empty()); // never inside the callback
        // The hand-over to the target takes 0.1 s. At 0.05 s the probe must still be empty, and at
        // 0.15 s it must hold the result.
        harness.advance(0.05);
        EXPECT_TRUE(probe->results.empty());
        harness.advance(0.1);
        EXPECT_EQ(probe->results, (std::vector<int>{stored}));
        EXPECT_EQ(iap->getPurchasedCodes(), ""); // a failure never marks a pack bought
    }

    // The target goes before its call: nothing runs on it, the manager's handler takes over.
    DoomedTarget::calls = 0;
    // The manager holds no reference to its target, so the release below destroys it while its
    // call is still pending.
    auto* doomed = new DoomedTarget();
    iap->setResultTarget(doomed, eng_schedule_selector(DoomedTarget::onResult));
    activity.buyFail(5);
    doomed->release();
    harness.advance(0.3);
    EXPECT_EQ(DoomedTarget::calls, 0);
    EXPECT_TRUE(iap->hasResultTarget(iap));
    // Destroyed while it is the registered target: the next outcome goes to the manager's handler.
    doomed = new DoomedTarget();
    // This time the target is destroyed before any outcome. The manager has to notice that and
    // become its own target, so the failure shows as its popup.
    iap->setResultTarget(doomed, eng_schedule_selector(DoomedTarget::onResult));
    doomed->release();
    EXPECT_TRUE(iap->hasResultTarget(iap));
    activity.buyFail(5);
    harness.advance(0.3);
    EXPECT_EQ(DoomedTarget::calls, 0);
    EXPECT_EQ(lastLine("title ").find("title \"Purchase not completed\""), 0u);

    // A pending index naming no entry: result 5 and no order placed.
    probe->results.clear();
    // The count of orders shows that an index without an entry stops before the store is asked;
    // the probe still gets its result.
    const size_t ordered = tessel.orderedProducts().size();
    buy(99);
    harness.advance(0.5);
    EXPECT_EQ(probe->results, (std::vector<int>{5}));
    EXPECT_EQ(tessel.orderedProducts().size(), ordered);
    EXPECT_FALSE(isProgressShown());
}

TEST_F(PurchaseTest, CorruptQueueFileIsKeptAsideAndTheManagerStartsEmpty) {
    // The queue file is read when the manager is created, so the file is replaced while no
    // instance exists.
    kvIapMgr::DeleteInstance();
    ASSERT_TRUE(
        eng::FileUtils::getInstance()->writeFileAtomically(kvIapMgr::queueFilePath(), "garbage\nzz\n"));
    EXPECT_TRUE(kvIapMgr::Instance()->receipts().empty());
    EXPECT_FALSE(std::filesystem::exists(kvIapMgr::queueFilePath()));
    EXPECT_EQ(readText(kvIapMgr::queueFilePath() + ".bad-1"), "garbage\nzz\n");
    // Adding a receipt makes a new queue file after the damaged one was moved away. It is then
    // overwritten with other damage, which must go to the next free number, .bad-2.
    kvIapMgr::Instance()->AddReceipt(1, "voz_unknown", "d", "i");
    kvIapMgr::DeleteInstance();
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeFileAtomically(kvIapMgr::queueFilePath(), "bad again"));
    EXPECT_TRUE(kvIapMgr::Instance()->receipts().empty());
    EXPECT_EQ(readText(kvIapMgr::queueFilePath() + ".bad-1"), "garbage\nzz\n"); // never overwritten
    EXPECT_EQ(readText(kvIapMgr::queueFilePath() + ".bad-2"), "bad again");
}

// An unreadable line sets aside only itself: the readable receipts stay queued and are credited.
TEST_F(PurchaseTest, UnreadableQueueLinesAreSetAsideAloneAndTheReadableReceiptsAreCredited) {
    kvIapMgr::Instance()->AddReceipt(1, "voz_10", "bill+data/7=", "order-7");
    kvIapMgr::Instance()->AddReceipt(2, "voz_55", "bill+data/8=", "order-8");
    kvIapMgr::DeleteInstance();
    const std::string good = readText(kvIapMgr::queueFilePath());
    std::string file = good;
    // The search finds the end of the header and then the end of the first receipt, so this is the
    // position where the second receipt begins.
    const std::size_t second = file.find('\n', file.find('\n') + 1) + 1;
    // Two damaged lines go between the receipts and one goes to the end, so the reader has to
    // carry on after damage and not stop at it.
    file.insert(second, "not a receipt line\nabc 31 32 33\n");
    file += "31\n";
    ASSERT_TRUE(eng::FileUtils::getInstance()->writeFileAtomically(kvIapMgr::queueFilePath(), file));

    kvIapMgr* iap = kvIapMgr::Instance();
    ASSERT_EQ(iap->receipts().size(), 2u);
    EXPECT_EQ(iap->receipts()[0].code, "voz_10");
    EXPECT_EQ(iap->receipts()[1].billData, "bill+data/8=");
    // The queue file is written again without the damaged lines and must equal the file from
    // before, byte for byte.
    EXPECT_EQ(readText(kvIapMgr::queueFilePath()), good);
    // The three damaged lines are kept in their order below a header of their own.
    EXPECT_EQ(readText(kvIapMgr::queueFilePath() + ".bad-1"),
              "orv-receipts 1\nnot a receipt line\nabc 31 32 33\n31\n");
    EXPECT_EQ(log->texts("iap"), (std::vector<std::string>{"3 unreadable receipt line(s), kept aside"}));
    // No working file may be left over once the damaged lines are in their final place.
    EXPECT_FALSE(std::filesystem::exists(kvIapMgr::queueFilePath() + ".aside"));
    loadCatalogue();
    const int serverBefore = serverVoz();
    // The login sends both receipts that were kept, 10 + 55 = 65 Voz.
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    EXPECT_TRUE(iap->receipts().empty());
    EXPECT_EQ(credits(), 2);
    EXPECT_EQ(serverVoz(), serverBefore + 65);
    EXPECT_EQ(voz(), serverBefore + 65);
}

// The process ends abruptly after the purchase server accepted a receipt and before the queue was
// saved without it: the restart sends it again, and it is credited once.
class PurchaseCrashTest : public PurchaseTest {
protected:
    // Set in the constructor because SetUp, which runs after it, passes the delay to the server as
    // it starts.
    PurchaseCrashTest() { purchaseAnswerDelayMs = 2500; }
};

TEST_F(PurchaseCrashTest, ACrashBetweenTheServersAcceptanceAndTheQueuesSaveCreditsNothingTwice) {
    const int serverBefore = serverVoz();
    // The child has its own copy of the manager and can be killed without ending the test. Both
    // processes share the files, and those are all that a crash leaves behind.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child is stuck in this call until the late answer arrives. If it ever returned, _exit
    // would end the child without running the parent's clean-up or the remaining tests.
    if (child == 0) {
        // The Java side reports the purchase; the server accepts it and answers late.
        activity.buySuccess("voz_10", "crash+receipt/1=", "CRASH-1");
        ::_exit(3); // the answer came before the end: no crash was played
    }
    bool accepted = false;
    // Polls for up to 500 x 10 ms = 5 s. The server records the credit before its answer, which it
    // holds back for 2.5 s, and the kill has to fall into that gap. The log is read because the
    // child's memory cannot be seen from here.
    for (int i = 0; i < 500 && !accepted; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        accepted = credits() == 1;
    }
    ::kill(child, SIGKILL);
    // Waiting collects the child. The signal in its status proves that it was killed inside the
    // call and did not reach its own exit with 3.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(accepted);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // The parent's manager never saw the receipt. A new one reads the queue file that the child
    // saved before it sent the receipt.
    kvIapMgr::DeleteInstance();
    kvIapMgr* iap = kvIapMgr::Instance();
    ASSERT_EQ(iap->receipts().size(), 1u);
    loadCatalogue();
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    EXPECT_TRUE(iap->receipts().empty());
    // The receipt was sent a second time, but the server knew it: there is still one credit, the
    // last record line says "already credited" and the balance is 10 higher, not 20.
    EXPECT_EQ(credits(), 1);
    EXPECT_NE(serverRecord().back().find("already credited"), std::string::npos);
    EXPECT_EQ(serverVoz(), serverBefore + 10);
    EXPECT_EQ(voz(), serverBefore + 10);
}

TEST(IapQueue, ReceiptsWithEmptyTextsSurviveARestart) {
    // The store may report a receipt with an empty bill text; the empty field must read back.
    GameDataSandbox box;
    kvIapMgr::DeleteInstance();
    kvUserStatus::DeleteInstance();
    // Starts without a queue file, so the two receipts below are the only ones that can be read
    // back.
    std::filesystem::remove(kvIapMgr::queueFilePath());
    kvIapMgr::Instance()->AddReceipt(1, "voz_a", "", "info");
    kvIapMgr::Instance()->AddReceipt(2, "voz_b", "data", "");
    kvIapMgr::DeleteInstance();
    const auto& back = kvIapMgr::Instance()->receipts();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].billData, "");
    EXPECT_EQ(back[0].billInfo, "info");
    EXPECT_EQ(back[1].code, "voz_b");
    EXPECT_EQ(back[1].billInfo, "");
    // An empty field must not be taken for damage; otherwise its line would have been moved to
    // this file.
    EXPECT_FALSE(std::filesystem::exists(kvIapMgr::queueFilePath() + ".bad-1"));
    kvIapMgr::DeleteInstance();
    kvUserStatus::DeleteInstance();
}

TEST(IapCatalogue, ElementsAreTakenUpToTheFirstBadOne) {
    GameDataSandbox box;
    kvIapMgr::DeleteInstance();
    kvIapMgr* iap = kvIapMgr::Instance();
    // The Voz text has a space before the number on purpose; it has to be read as 12.
    const std::string good = R"({"idx": "3", "name": "Pack", "voz": " 12", "aos_value": "1200",
        "aos_code": "c3", "aos_zelt_id": "z3", "product_type": "3", "service_type": "1"})";
    // The ok column is the loader's return value and idx lists the entries that must be in the
    // catalogue afterwards, including those taken before a bad element.
    struct Case {
        const char* name;
        std::string list;
        bool ok;
        std::vector<int> idx;
    };
    // A bad element ends the loading, even if a good one follows it: in the numeric idx case entry
    // 1 stays and entry 3 is not reached. The case that replaces an entry has to stay last, as the
    // checks after the loop look at what it loaded.
    const std::vector<Case> cases = {
        {"empty", "[]", true, {}},
        {"not an array", "{}", false, {}},
        {"good", "[" + good + "]", true, {3}},
        {"numeric idx stops",
         R"([{"idx": "1", "name": "a", "voz": "1", "aos_value": "1", "aos_code": "a",
            "aos_zelt_id": "a", "product_type": "1", "service_type": "1"}, {"idx": 2}, )" +
             good + "]",
         false,
         {1}},
        {"no service type",
         R"([{"idx": "1", "name": "a", "voz": "1", "aos_value": "1", "aos_code": "a",
            "aos_zelt_id": "a", "product_type": "1"}])",
         false,
         {}},
        {"no zelt id",
         R"([{"idx": "1", "name": "a", "voz": "1", "aos_value": "1", "aos_code": "a",
            "product_type": "1", "service_type": "1"}])",
         false,
         {}},
        {"price that is no number stops",
         "[" + good + R"(, {"idx": "4", "name": "a", "voz": "1", "aos_value": "12a", "aos_code": "a",
            "aos_zelt_id": "a", "product_type": "1", "service_type": "1"}])",
         false,
         {3}},
        {"same idx replaces",
         "[" + good + R"(, {"idx": "3", "name": "Later", "voz": "5", "aos_value": "1",
            "aos_code": "c9", "aos_zelt_id": "z", "product_type": "1", "service_type": "1"}])",
         true,
         {3}},
    };
    // The cases use one manager, so the lists also show that each load starts from an empty
    // catalogue.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Log::Capture log;
        EXPECT_EQ(iap->LoadStoreItem(parse(c.list)), c.ok);
        // A failed load writes a single log line and a good one writes none.
        EXPECT_EQ(log.texts("iap").size(), c.ok ? 0u : 1u);
        std::vector<int> idx;
        for (const auto& [k, item] : iap->storeItems())
            idx.push_back(k);
        EXPECT_EQ(idx, c.idx);
        EXPECT_EQ(iap->getItemSizeForTableView(), static_cast<int>(c.idx.size()));
    }
    EXPECT_EQ(iap->getItem(3)->name, "Later");
    // The later element took over index 3, so the code of the earlier one must no longer lead to
    // it.
    EXPECT_EQ(iap->getItemFromCode("c3"), -1);
    EXPECT_EQ(iap->getItemFromCode("c9"), 3);

    // The price text groups the thousands and keeps the decimals as given: "1200.50" becomes
    // "1,200.50", while "120" stays without a comma.
    for (auto [value, price, text] : std::vector<std::tuple<const char*, float, const char*>>{
             {"1200", 1200.0f, "1,200"}, {"120", 120.0f, "120"}, {"1200.50", 1200.5f, "1,200.50"}}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(iap->LoadStoreItem(parse(R"([{"idx": "3", "name": "Pack", "voz": " 12", "aos_value": ")" +
                                             std::string(value) + R"(", "aos_code": "c3", "aos_zelt_id": "z3",
                                             "product_type": "3", "service_type": "1"}])")));
        const kvIapMgr::IAP_ITEM* item = iap->getItem(3);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->voz, 12);
        EXPECT_EQ(item->bonus_voz, 0);
        EXPECT_FLOAT_EQ(item->price, price);
        EXPECT_EQ(item->price_text, std::string("Price JPY ") + text);
    }
    EXPECT_EQ(iap->getItem(4), nullptr);
    // getItem takes the pack's own index and getItemAt a position from 0, so with one pack loaded
    // position 0 and index 3 are the same entry.
    EXPECT_EQ(iap->getItemAt(0), iap->getItem(3));
    EXPECT_EQ(iap->getItemAt(1), nullptr);
    iap->ResetStore();
    EXPECT_EQ(iap->getItemFromCode("c3"), -1);
    EXPECT_EQ(iap->getItemFromCode(""), -1);
    kvIapMgr::DeleteInstance();
}

TEST(IapCatalogue, TableOrderFollowsTheBoughtListsAndTheVipPeriod) {
    AppHarness harness; // 2014-03-01 09:00:00 in Tokyo
    GameDataSandbox box;
    kvIapMgr::DeleteInstance();
    kvIapMgr* iap = kvIapMgr::Instance();
    ASSERT_TRUE(iap->LoadStoreItem(parse("[" + pack(1, "V", 4) + "," + pack(2, "F", 2) + "," +
                                         pack(3, "R1", 3) + "," + pack(4, "N", 1) + "]")));
    // Reads the table as the screen would, the count first and then each row. If the count were
    // higher than the lookup can serve, the extra rows would show as -1.
    auto rows = [&] {
        std::vector<int> out;
        for (int r = 0; r < iap->getItemSizeForTableView(); ++r) {
            const kvIapMgr::IAP_ITEM* item = iap->getItemAtForTableView(r);
            out.push_back(item ? item->idx : -1);
        }
        return out;
    };
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4}));
    // Codes are compared whole, so the longer "R10" in the bought list must not hide the pack
    // "R1".
    iap->setPurchasedCodes("R10,");
    EXPECT_EQ(rows(), (std::vector<int>{1, 2, 3, 4})); // R1 is not R10
    // A pack of type 2 is entered in the first-purchase list as well as in the bought list, and
    // its row goes away.
    iap->AddPurchasedItem("F", 2);
    EXPECT_EQ(iap->getFirstPurchaseCodes(), "F,");
    EXPECT_EQ(rows(), (std::vector<int>{1, 3, 4}));
    iap->AddPurchasedItem("R1", 3);
    // Adding the same code again changes nothing, so the list below holds "R1," once.
    iap->AddPurchasedItem("R1", 3);
    EXPECT_EQ(iap->getPurchasedCodes(), "R10,F,R1,");
    EXPECT_EQ(rows(), (std::vector<int>{1, 4}));
    // Normal and VIP packs stay on offer once bought (the VIP period alone hides the VIP packs).
    iap->AddPurchasedItem("N", 1);
    iap->AddPurchasedItem("V", 4);
    EXPECT_EQ(iap->getPurchasedCodes(), "R10,F,R1,N,V,");
    EXPECT_EQ(rows(), (std::vector<int>{1, 4}));
    // A one-time pack that the login's bought list names is not offered; cleared, it is again.
    iap->setPurchasedCodes("R1,");
    EXPECT_EQ(rows(), (std::vector<int>{1, 4}));
    iap->setPurchasedCodes("");
    EXPECT_EQ(rows(), (std::vector<int>{1, 3, 4}));

    // A first-purchase code bought while the first-purchase list is empty: the count follows the
    // lookup, which skips the bought one.
    iap->setFirstPurchaseCodes("");
    iap->setPurchasedCodes("F,");
    EXPECT_EQ(rows(), (std::vector<int>{1, 3, 4}));
    ASSERT_TRUE(
        iap->LoadStoreItem(parse("[" + pack(1, "V", 4) + "," + pack(2, "F", 2) + "," + pack(5, "G", 2) + "," +
                                 pack(3, "R1", 3) + "," + pack(4, "N", 1) + "]")));
    // Pack 5 comes before 3 and 4, so the rows follow the types, VIP, first purchase, one-time and
    // normal, and not the index. Pack 2 is left out because its code is in the bought list.
    EXPECT_EQ(rows(), (std::vector<int>{1, 5, 3, 4}));
    // Of two one-time packs, the bought one is skipped by the lookup as by the count.
    iap->setPurchasedCodes("F,R1,");
    ASSERT_TRUE(iap->LoadStoreItem(parse("[" + pack(1, "V", 4) + "," + pack(3, "R1", 3) + "," +
                                         pack(6, "R2", 3) + "," + pack(4, "N", 1) + "]")));
    EXPECT_EQ(rows(), (std::vector<int>{1, 6, 4}));
    // With F bought and R1 not, the rows besides the VIP pack are 3 and 4. They are the 2 added to
    // the expected count in the loop below.
    iap->setPurchasedCodes("F,");
    ASSERT_TRUE(iap->LoadStoreItem(parse("[" + pack(1, "V", 4) + "," + pack(2, "F", 2) + "," +
                                         pack(3, "R1", 3) + "," + pack(4, "N", 1) + "]")));

    struct Vip {
        const char* end;
        int offered;
    };
    // The clock stands at 09:00:00. A period that ends one second later hides the VIP pack; one
    // that ends now or earlier does not, and neither does an empty or unreadable end.
    for (const Vip& v : {Vip{"", 1}, Vip{"2014-03-01 09:00:01", 0}, Vip{"2014-03-01 09:00:00", 1},
                         Vip{"2014-03-01 08:59:59", 1}, Vip{"next month", 1}}) {
        SCOPED_TRACE(v.end);
        iap->setVipInfo(kvIapMgr::VIP_INFO{"V", "", v.end});
        EXPECT_EQ(iap->getItemSize(4, false), v.offered);
        EXPECT_EQ(iap->getItemSizeForTableView(), v.offered + 2);
    }

    iap->ResetStore();
    EXPECT_EQ(iap->getItemSizeForTableView(), 0);
    EXPECT_EQ(iap->getItemAtForTableView(0), nullptr);
    kvIapMgr::DeleteInstance();
}

TEST(IapCatalogue, VipPurchaseRunsThirtyCalendarDays) {
    HarnessConfig config;
    // Starting on 31 January tells 30 days from one month. February 2014 has 28 days, so 30 days
    // lead to 2 March at the same time of day.
    config.startLocalTime = "2014-01-31 10:00:00";
    AppHarness harness(config);
    GameDataSandbox box;
    kvUserStatus::DeleteInstance();
    kvIapMgr::DeleteInstance();
    kvIapMgr* iap = kvIapMgr::Instance();
    ASSERT_TRUE(iap->LoadStoreItem(parse("[" + pack(1, "V", 4, "30") + "," + pack(2, "N", 1) + "]")));
    const int before = kvUserStatus::Instance()->voz();
    // The credit is made directly, with no store or server: the pending index names the pack and
    // setPurchasedItem books it.
    iap->setPendingItem(1);
    iap->setPurchasedItem();
    EXPECT_EQ(iap->getVipInfo().name, "P1");
    EXPECT_EQ(iap->getVipInfo().start, "2014-01-31 10:00:00");
    EXPECT_EQ(iap->getVipInfo().end, "2014-03-02 10:00:00");
    // The player state comes from no login here, so the gain is measured instead of a fixed
    // balance.
    EXPECT_EQ(kvUserStatus::Instance()->voz() - before, 30);
    // The new period hides the VIP pack at once and leaves the normal one as the only row.
    EXPECT_EQ(iap->getItemSize(4, false), 0);
    EXPECT_EQ(iap->getItemSizeForTableView(), 1);
    // Booking also closes the purchase: the pending index is cleared and the result is set to 1.
    EXPECT_EQ(iap->getPendingItem(), 0);
    EXPECT_EQ(iap->getPurchaseResult(), 1);
    kvIapMgr::DeleteInstance();
    kvUserStatus::DeleteInstance();
}
