#include "GameServerProcess.h"
#include "HostActivity.h"
#include "HostPlatform.h"
#include "HostTessel.h"
#include "TestCa.h"
#include "data/USER_INFO.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "eng/base/Ref.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "framework/kvAppDelegate.h"
#include "framework/kvDeploymentConfig.h"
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

#include <ctime>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr const char* kKey = "shop-signing-key-0001";

Json::Value parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors)) << errors;
    return v;
}

// The harness's virtual clock starts at the real time, which signed requests carry to the server.
HarnessConfig startingNow() {
    HarnessConfig config;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    config.startLocalTime = text;
    return config;
}

// Records the purchase result each time the manager calls it back.
class ResultProbe : public eng::Ref {
public:
    void onResult(float) { results.push_back(kvIapMgr::Instance()->getPurchaseResult()); }
    std::vector<int> results;
};

// The application's routes, the desktop Java side and a stand-in game server over TLS, with the
// fixture account "1001" logged in and the catalogue of the fixture login answer.
class PurchaseTest : public ::testing::Test {
protected:
    AppHarness harness{startingNow()};
    GameDataSandbox box;
    TestCaFiles ca;
    std::unique_ptr<GameServerProcess> server;
    std::unique_ptr<kvAppDelegate> app;
    host::HostActivity& activity = host::HostActivity::instance();
    eng::RefPtr<ResultProbe> probe;

    void SetUp() override {
        eng::Settings::resetInstance();
        ca = createTestCa(box.root() + "ca");
        ASSERT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
        host::HostTessel::instance().setDeviceFolder(box.writable());
        eng::Settings::getInstance()->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);

        GameServerConfig config;
        config.certFile = ca.serverCert;
        config.keyFile = ca.serverKey;
        config.signingKey = kKey;
        config.logFile = box.root() + "server.log";
        server = std::make_unique<GameServerProcess>(config);
        writeDeployment(server->gameBase());
        eng::Settings::getInstance()->setStringForKey(kvUserStatus::kPurchaseBaseKey, server->purchaseBase());
        kvUserStatus::DeleteInstance();
        ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
        kvUserStatus::Instance()->processGameConfig(kvNetworkMgr::Instance()->getResponseData());
        kvUserStatus::Instance()->setAccountId("1001");

        kvPlatformRoutes::reset();
        app = std::make_unique<kvAppDelegate>();
        std::ifstream login(std::string(ORV_SOURCE_DIR) + "/tools/gameserver/fixtures/login.json");
        std::stringstream text;
        text << login.rdbuf();
        ASSERT_TRUE(kvIapMgr::Instance()->LoadStoreItem(parse(text.str())["VozItem"]));
        probe = eng::RefPtr<ResultProbe>(new ResultProbe());
        probe->release(); // the RefPtr keeps the only reference
        kvIapMgr::Instance()->setResultTarget(probe.get(), eng_schedule_selector(ResultProbe::onResult));
    }

    void TearDown() override {
        kvIapMgr::Instance()->setResultTarget(nullptr, nullptr);
        kvPlatformRoutes::reset();
        app.reset();
        server.reset();
        kvUserStatus::DeleteInstance();
        eng::Settings::resetInstance();
    }

    void writeDeployment(const std::string& gameBase) {
        ASSERT_TRUE(installDeploymentFile(box.root() + "deployment.json", gameBase, kKey));
    }

    int voz() {
        USER_INFO info;
        kvUserStatus::Instance()->getUserInfo(info);
        return info.voz;
    }
};

} // namespace

TEST_F(PurchaseTest, BuySuccessSendsTheReceiptCreditsAndCallsBackAfterOneTenthSecond) {
    kvIapMgr* iap = kvIapMgr::Instance();
    EXPECT_EQ(iap->getPurchaseResult(), 2);
    const int before = voz();
    showProgress("buying");
    activity.buySuccess("voz_55", "bill-data-1", "order-1");
    EXPECT_TRUE(iap->receipts().empty());
    EXPECT_EQ(voz(), before + 55); // 50 plus the 5 bonus
    EXPECT_EQ(iap->getPurchaseResult(), 1);
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(probe->results.empty()); // never inside the callback
    harness.advance(0.05);
    EXPECT_TRUE(probe->results.empty());
    harness.advance(0.1);
    EXPECT_EQ(probe->results, (std::vector<int>{1}));
    harness.advance(0.5);
    EXPECT_EQ(probe->results.size(), 1u);

    // The same receipt again: the server answers 5 (already handled), which still counts as accepted.
    activity.buySuccess("voz_55", "bill-data-1", "order-1");
    EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), 5);
    EXPECT_TRUE(iap->receipts().empty());
    EXPECT_EQ(voz(), before + 110);
    harness.advance(0.2);
    EXPECT_EQ(probe->results, (std::vector<int>{1, 1}));
}

TEST_F(PurchaseTest, CodeOutsideTheCatalogueStillReachesTheServerButCreditsNothing) {
    kvIapMgr* iap = kvIapMgr::Instance();
    // The server sells "voz_10"; this catalogue does not list it.
    ASSERT_TRUE(iap->LoadStoreItem(parse(R"([{"idx": "2", "name": "55 Voz", "voz": "50", "aos_value": "600",
        "aos_code": "voz_55", "aos_zelt_id": "z55", "product_type": "1", "service_type": "1"}])")));
    EXPECT_EQ(iap->getItemFromCode("voz_10"), -1);
    const int before = voz();
    activity.buySuccess("voz_10", "bill-data-2", "order-2");
    EXPECT_EQ(kvNetworkSender::Instance()->getLastResultCode(), 1); // the server took it
    EXPECT_TRUE(iap->receipts().empty());
    EXPECT_EQ(voz(), before);
    EXPECT_EQ(iap->getPurchaseResult(), 1);
    harness.advance(0.2);
    EXPECT_EQ(probe->results, (std::vector<int>{1}));
}

TEST_F(PurchaseTest, RefusedReceiptStopsWithTheQueueKept) {
    kvIapMgr* iap = kvIapMgr::Instance();
    const int before = voz();
    // A code the server does not sell is refused (result 6); the good receipt behind it waits.
    iap->AddReceipt(-1, "voz_unknown", "bill-data-3", "order-3");
    activity.buySuccess("voz_10", "bill-data-4", "order-4");
    ASSERT_EQ(iap->receipts().size(), 2u);
    EXPECT_EQ(iap->receipts().front().code, "voz_unknown");
    EXPECT_EQ(iap->receipts().back().item, 1);
    EXPECT_EQ(iap->getPurchaseResult(), 5);
    EXPECT_EQ(voz(), before);
    harness.advance(0.2);
    EXPECT_EQ(probe->results, (std::vector<int>{5}));

    // The server gone: the request fails, nothing is lost.
    server.reset();
    iap->ProcessReceipt();
    EXPECT_EQ(iap->receipts().size(), 2u);
    EXPECT_EQ(iap->getPurchaseResult(), 5);
    EXPECT_EQ(voz(), before);
}

TEST_F(PurchaseTest, BuyFailStoresTheCodeAndCallsBack) {
    showProgress("buying");
    activity.buyFail(3);
    EXPECT_EQ(kvIapMgr::Instance()->getPurchaseResult(), 3);
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(probe->results.empty());
    harness.advance(0.2);
    EXPECT_EQ(probe->results, (std::vector<int>{3}));
}

TEST(IapCatalogue, ElementsAreTakenUpToTheFirstBadOne) {
    GameDataSandbox box;
    kvIapMgr* iap = kvIapMgr::Instance();
    const std::string good = R"({"idx": "3", "name": "Pack", "voz": " 12", "aos_value": "1200",
        "aos_code": "c3", "aos_zelt_id": "z3", "product_type": "3", "service_type": "1"})";
    struct Case {
        const char* name;
        std::string list;
        bool ok;
        std::vector<int> idx;
    };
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
        {"same idx replaces",
         "[" + good + R"(, {"idx": "3", "name": "Later", "voz": "5", "aos_value": "1",
            "aos_code": "c9", "aos_zelt_id": "z", "product_type": "1", "service_type": "1"}])",
         true,
         {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(iap->LoadStoreItem(parse(c.list)), c.ok);
        std::vector<int> idx;
        for (const auto& [k, item] : iap->storeItems())
            idx.push_back(k);
        EXPECT_EQ(idx, c.idx);
    }
    EXPECT_EQ(iap->getItem(3)->name, "Later");
    EXPECT_EQ(iap->getItemFromCode("c3"), -1);
    EXPECT_EQ(iap->getItemFromCode("c9"), 3);

    ASSERT_TRUE(iap->LoadStoreItem(parse("[" + good + "]")));
    const kvIapMgr::IAP_ITEM* item = iap->getItem(3);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->voz, 12);
    EXPECT_EQ(item->bonus_voz, 0);
    EXPECT_FLOAT_EQ(item->price, 1200.0f);
    EXPECT_EQ(item->price_text.substr(item->price_text.size() - 5), "1,200");
    EXPECT_EQ(item->product_type, 3);
    EXPECT_EQ(iap->getItem(4), nullptr);
    iap->ResetStore();
    EXPECT_EQ(iap->getItemFromCode("c3"), -1);
}

TEST_F(PurchaseTest, AgeCheckGoesOnToTheOrderUnlessTheAgeIsUnregistered) {
    host::HostTessel& tessel = host::HostTessel::instance();
    host::HostProduct product;
    product.id = "voz_55";
    product.name = "55 Voz";
    tessel.config().products = {product};
    bool listed = false;
    tessel::Payment::getInstance()->queryProductList([&](const tessel::ProductList&) { listed = true; },
                                                     [](int, const std::string&) {});
    ASSERT_TRUE(harness.runUntil([&] { return listed; }, 1));

    kvIapMgr* iap = kvIapMgr::Instance();
    struct Case {
        int group;
        int pendingAfter;
        std::vector<std::string> ordered;
    };
    for (const Case& c : {Case{0, 0, {}}, Case{3, 2, {"voz_55"}}}) {
        SCOPED_TRACE(c.group);
        tessel.config().ageGroup = c.group;
        iap->setPendingItem(2);
        iap->paymentVerifyAge();
        EXPECT_TRUE(isProgressShown());
        harness.advance(0.5);
        EXPECT_FALSE(isProgressShown());
        EXPECT_EQ(iap->getPendingItem(), c.pendingAfter);
        EXPECT_EQ(tessel.orderedProducts(), c.ordered);
    }
    EXPECT_EQ(iap->getCurrentOrder().productIdentifier(), "voz_55");
    EXPECT_TRUE(probe->results.empty()); // the road goes on; no outcome yet
}
