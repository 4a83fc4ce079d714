// The start-up chain's failures, the banner model and the web-view popup on a letterboxed screen.
#include "HostActivity.h"
#include "HostPlatform.h"

#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvLogoLayer.h"
#include "front/kvSceneLogoLayer.h"
#include "world/kvBannerMgr.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/director/Director.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include "support/AppHarness.h"
#include "support/DeploymentFile.h"
#include "support/GameDataSandbox.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

Json::Value parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors)) << errors;
    return v;
}

TEST(BannerModel, WindowEdgesReplaceAndInvalidElements) {
    kvBannerMgr* banners = kvBannerMgr::Instance();
    const Json::Value list = parse(R"([
        {"BannerUrl": "https://a.example/1", "StartTime": "2014-05-01 00:00:00", "EndTime": "2014-05-08 00:00:00"},
        {"BannerUrl": "https://a.example/2", "StartTime": "2014-06-01 00:00:00", "EndTime": "2014-06-08 00:00:00"}])");
    ASSERT_TRUE(banners->ParseFromJson(list));
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-05-07 23:59:59"));
    EXPECT_EQ(banners->GetUrls(), std::vector<std::string>{"https://a.example/1"});
    EXPECT_FALSE(banners->IsEmpty());
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-05-08 00:00:00"));
    EXPECT_TRUE(banners->GetUrls().empty());
    EXPECT_TRUE(banners->IsEmpty());
    // A second login replaces the list.
    ASSERT_TRUE(banners->ParseFromJson(list));
    EXPECT_EQ(banners->items().size(), 2u);

    const char* invalid[] = {
        R"({"StartTime": "2014-05-01 00:00:00", "EndTime": "2014-05-08 00:00:00"})",
        R"({"BannerUrl": 5, "StartTime": "2014-05-01 00:00:00", "EndTime": "2014-05-08 00:00:00"})",
        R"({"BannerUrl": "https://a.example/x", "StartTime": 20140501, "EndTime": "2014-05-08 00:00:00"})",
        R"({"BannerUrl": "https://a.example/x", "StartTime": "2014-05-01", "EndTime": "2014-05-08 00:00:00"})",
        R"({"BannerUrl": "https://a.example/x", "StartTime": "2014-05-01 00:00:00", "EndTime": "0-0-0 0:0:00"})",
    };
    for (const char* element : invalid) {
        SCOPED_TRACE(element);
        Json::Value two = parse(std::string("[") + list[0].toStyledString() + "," + element + "," +
                                list[1].toStyledString() + "]");
        EXPECT_FALSE(banners->ParseFromJson(two));
        ASSERT_EQ(banners->items().size(), 1u);
        EXPECT_EQ(banners->items()[0].url, "https://a.example/1");
    }
}

TEST(WebViewHeaders, OnlyTheGameServersHostAndPort) {
    const std::string base = "https://127.0.0.1:9443/Vostrel";
    const struct {
        const char* url;
        bool same;
    } rows[] = {
        {"https://127.0.0.1:9443/coupon/index.php", true},
        {"HTTPS://127.0.0.1:9443?x=1", true},
        {"https://127.0.0.1:9444/coupon", false},
        {"https://127.0.0.1/coupon", false},
        {"https://127.0.0.1:9443@evil.example/coupon", false},
        {"https://evil.example/https://127.0.0.1:9443/", false},
        {"http://127.0.0.1:9443/coupon", false},
        {"", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(kvWebviewPopupLayer::sameServer(row.url, base), row.same) << row.url;
    // A base without a port is on 443; an IPv6 host keeps its colons.
    EXPECT_TRUE(
        kvWebviewPopupLayer::sameServer("https://game.example:443/a", "https://game.example/Vostrel"));
    EXPECT_TRUE(kvWebviewPopupLayer::sameServer("https://[::1]/a", "https://[::1]:443/Vostrel"));
    EXPECT_FALSE(kvWebviewPopupLayer::sameServer("https://[::1]:8443/a", "https://[::1]/Vostrel"));
}

// The game's resources on a letterboxed screen with the desktop Java side recording its calls.
class Front : public ::testing::Test {
protected:
    AppHarness harness{HarnessConfig{1080, 2340}};
    GameDataSandbox sandbox;
    host::HostActivity& activity = host::HostActivity::instance();

    void SetUp() override {
        sandbox.useGameResources();
        eng::Settings::resetInstance();
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::MemorySettingsBackend>());
        ASSERT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
        harness.fitDesignBox();
        ASSERT_TRUE(installDeploymentFile(sandbox.root() + "deployment.json", "https://127.0.0.1:9/Vostrel"));
        kvUserStatus::DeleteInstance();
        kvBannerMgr::Instance()->clearBannerItems();
        kvSceneChangeMgr::instance()->startFirstScene();
        harness.step();
    }
    void TearDown() override {
        kvPopUpMgr::instance()->cleanupPopup();
        kvPlayerStateLink::reset();
        kvSqlite3Mgr::DeleteInstance();
    }

    kvWebviewPopupLayer* open(int popup, int kind) {
        kvUserStatus::Instance()->setWebViewToLink(kind);
        kvPopUpMgr::instance()->showPopUp(popup);
        return dynamic_cast<kvWebviewPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup());
    }
    std::string label(const char* key) { return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key); }
    std::string popupText(bool title) {
        kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
        eng::TextLabel* l = p ? (title ? p->getTitleLabel() : p->getContentsLabel()) : nullptr;
        return l ? l->getString() : "<none>";
    }
};

class Closed : public eng::Ref {
public:
    int count = 0;
    bool popupOpenAtCall = true;
    void onClose(float) {
        ++count;
        popupOpenAtCall = kvPopUpMgr::instance()->isPopup();
    }
};

TEST_F(Front, WebViewKindsFrameTagAndHeaderPairs) {
    kvUserStatus* user = kvUserStatus::Instance();
    const std::string server = user->getGameServerBase();
    ASSERT_TRUE(kvUserStatus::isHttpsBase(server)) << server;
    struct Row {
        int kind;
        std::string address;
        bool headers;
        bool pairsPassed;
    };
    const std::string onServer = server + "/coupon/index.php";
    const Row rows[] = {
        {2, "https://site.example/terms", false, false},
        {7, onServer, true, true},
        {7, "https://other.example/coupon", true, false},
        {10, "https://social.example/page", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        activity.webViews.clear();
        user->webPageAddress = row.address;
        if (row.headers)
            user->webHeaders = {{"Hash", "h"}, {"TimeStamp", "t"}, {"Uuid", "u"}};
        kvWebviewPopupLayer* popup = open(POPUP_WEB_VIEW, row.kind);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(activity.webViews.size(), 1u);
        const host::HostActivity::WebView& v = activity.webViews[0];
        EXPECT_EQ(v.url, row.address);
        EXPECT_EQ(v.tag, 10000);
        // 1080 x 2340 holds the 640 x 1136 box at 1.6875 with a vertical margin.
        const eng::Point margin = eng::Director::instance()->getCenterMargin();
        EXPECT_GT(margin.y, 100.0f);
        EXPECT_NEAR(v.x, 40 * 1.6875f, 0.01f);
        EXPECT_NEAR(v.y, (260 + margin.y) * 1.6875f, 0.01f);
        EXPECT_NEAR(v.w, 560 * 1.6875f, 0.01f);
        EXPECT_NEAR(v.h, 760 * 1.6875f, 0.01f);
        EXPECT_EQ(v.params[0].has_value(), row.pairsPassed);
        EXPECT_EQ(v.params[5].has_value(), row.pairsPassed);
        kvPopUpMgr::instance()->cleanupPopup();
        harness.step();
        // The map lasts for one popup: the next page opens with six nulls.
        EXPECT_TRUE(user->webHeaders.empty());
    }
}

TEST_F(Front, BannerPagingArrowsAndSkip) {
    eng::Clock::useVirtual(eng::Clock::parseLocal("2014-05-03 12:00:00"));
    ASSERT_TRUE(kvBannerMgr::Instance()->ParseFromJson(parse(R"([
        {"BannerUrl": "https://a.example/1", "StartTime": "2014-05-01 00:00:00", "EndTime": "2014-05-08 00:00:00"},
        {"BannerUrl": "https://a.example/2", "StartTime": "2014-05-01 00:00:00", "EndTime": "2014-05-08 00:00:00"},
        {"BannerUrl": "https://a.example/3", "StartTime": "2014-05-01 00:00:00", "EndTime": "2014-05-08 00:00:00"}])")));
    activity.webViews.clear();
    kvWebviewPopupLayer* popup = open(POPUP_EVENT_BANNER, 0);
    ASSERT_NE(popup, nullptr);
    auto* prev = dynamic_cast<eng::MenuItem*>(harness.findByLayoutName("BTN_PREV_PEB"));
    auto* next = dynamic_cast<eng::MenuItem*>(harness.findByLayoutName("BTN_NEXT_PEB"));
    ASSERT_TRUE(prev && next);
    EXPECT_FALSE(prev->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    for (int page = 1; page <= 2; ++page) {
        popup->pressedNextBtn(next);
        EXPECT_FALSE(activity.webViews.back().open); // removed before the next one
        harness.advance(0.05);
        EXPECT_EQ(activity.webViews.size(), static_cast<size_t>(page));
        harness.advance(0.1);
        ASSERT_EQ(activity.webViews.size(), static_cast<size_t>(page + 1));
        EXPECT_EQ(activity.webViews.back().url, "https://a.example/" + std::to_string(page + 1));
        EXPECT_EQ(activity.webViews.back().tag, 10000 + page);
    }
    EXPECT_TRUE(prev->isEnabled());
    EXPECT_FALSE(next->isEnabled());

    eng::RefPtr<Closed> closed(new Closed());
    closed->release();
    popup->setClosePopupCallBack(closed.get(), eng_schedule_selector(Closed::onClose));
    popup->pressedSkipBtn(nullptr);
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("webNoticeKey"),
              std::to_string(eng::Clock::wallSeconds()));
    EXPECT_FALSE(activity.webViews.back().open);
    EXPECT_EQ(closed->count, 1);
    EXPECT_FALSE(closed->popupOpenAtCall);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
}

TEST_F(Front, PageListIsCopiedAndPagedLikeBanners) {
    kvUserStatus* user = kvUserStatus::Instance();
    user->webPages = {"https://shop.example/h1", "https://shop.example/h2"};
    user->webPageAddress = "https://shop.example/not-this";
    activity.webViews.clear();
    kvWebviewPopupLayer* popup = open(POPUP_VOZ_ITEMS, 5);
    ASSERT_NE(popup, nullptr);
    user->webPages.clear(); // the popup keeps its own copy
    ASSERT_EQ(activity.webViews.size(), 1u);
    EXPECT_EQ(activity.webViews[0].url, "https://shop.example/h1");
    popup->pressedNextBtn(nullptr);
    harness.advance(0.2);
    ASSERT_EQ(activity.webViews.size(), 2u);
    EXPECT_EQ(activity.webViews[1].url, "https://shop.example/h2");
    EXPECT_EQ(activity.webViews[1].tag, 10001);
    // Next at the last page changes nothing.
    popup->pressedNextBtn(nullptr);
    harness.advance(0.2);
    EXPECT_EQ(popup->getPage(), 1);
    popup->pressedPrevBtn(nullptr);
    harness.advance(0.2);
    EXPECT_EQ(popup->getPage(), 0);
    EXPECT_EQ(activity.webViews.back().url, "https://shop.example/h1");
}

TEST_F(Front, NoPagesShowsNoViewAndDisablesBothArrows) {
    activity.webViews.clear();
    kvWebviewPopupLayer* popup = open(POPUP_EVENT_BANNER, 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(activity.webViews.empty());
    EXPECT_FALSE(dynamic_cast<eng::MenuItem*>(harness.findByLayoutName("BTN_PREV_PEB"))->isEnabled());
    EXPECT_FALSE(dynamic_cast<eng::MenuItem*>(harness.findByLayoutName("BTN_NEXT_PEB"))->isEnabled());
    popup->pressedCloseBtn(nullptr);
    EXPECT_FALSE(kvPopUpMgr::instance()->isPopup());
}

TEST_F(Front, AddressesThatAreNotHttpsNeverReachThePlatform) {
    for (const char* address : {"javascript:alert(1)", "file:///data/data/x", "intent://scan/#Intent;end",
                                "http://site.example/", "https:///nohost"}) {
        SCOPED_TRACE(address);
        activity.webViews.clear();
        kvUserStatus::Instance()->webPageAddress = address;
        kvWebviewPopupLayer* popup = open(POPUP_WEB_VIEW, 10);
        ASSERT_NE(popup, nullptr);
        eng::RefPtr<Closed> closed(new Closed());
        closed->release();
        popup->setClosePopupCallBack(closed.get(), eng_schedule_selector(Closed::onClose));
        harness.step(2);
        EXPECT_TRUE(activity.webViews.empty());
        EXPECT_EQ(popupText(true), label("LAB_NETWORK_FAIL_TITLE"));
        EXPECT_EQ(popupText(false), label("LAB_ERROR_TO_REQUEST"));
        EXPECT_EQ(closed->count, 0);
        kvCommonPopupLayer* error = kvPopUpMgr::instance()->getCurrentPopup();
        harness.advance(0.3);
        error->pressedConfirmBtn(error->getYesButton());
        harness.step(2);
        EXPECT_EQ(closed->count, 1);
        EXPECT_FALSE(closed->popupOpenAtCall);
    }
}

TEST_F(Front, TransportFailureOnTheLogoOffersARetryOfTheSameStep) {
    // No server answers on this base: the configuration request fails in transport.
    kvSceneLogoLayer* logo = harness.findFirst<kvSceneLogoLayer>();
    ASSERT_NE(logo, nullptr);
    eng::Settings::getInstance()->setStringForKey("UniqueID", "4711");
    ASSERT_TRUE(harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, 30));
    EXPECT_EQ(popupText(true), label("LAB_NETWORK_FAIL_TITLE"));
    EXPECT_EQ(popupText(false), label("LAB_ERROR_TO_REQUEST"));
    EXPECT_EQ(logo->getConfigStep(), 0);
    EXPECT_TRUE(logo->isTouchEnabled());
    EXPECT_FALSE(activity.progressShown);
    EXPECT_TRUE(eng::Director::instance()->getTouchDispatcher()->isDispatchEvents());
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("UniqueID"), "4711");
    EXPECT_FALSE(eng::Settings::getInstance()->hasKey("gotoUpdate"));
}

TEST_F(Front, CompanyLogoGoesToTheTitleOnce) {
    kvSceneChangeMgr::instance()->changeScene(SCENE_COMPANY_LOGO, nullptr, false, 0, false);
    harness.step();
    kvLogoLayer* logo = harness.findFirst<kvLogoLayer>();
    ASSERT_NE(logo, nullptr);
    logo->touchEnded(nullptr);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_TITLE);
    logo->goToNextScene(0);
    logo->touchEnded(nullptr);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_TITLE);
}

} // namespace
