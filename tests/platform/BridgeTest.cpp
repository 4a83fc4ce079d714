/*
 * Checks the bridge between the native code and the Java activity in both directions, against a
 * fake JVM and a recording activity. Outgoing wrappers look up a Java method and call it, and the
 * activity keeps what it received; incoming callbacks go through replaceable routes, whose calls
 * are collected in a list. Several tests remove a method or the whole class to see what a wrapper
 * gives when the lookup fails. The touch flag is shared by the progress overlay and the web view,
 * so their tests watch it closely.
 */
#include "PlatformFixture.h"

#include "eng/director/Director.h"
#include "framework/kvDateTime.h"
#include "support/Sandbox.h"

#include <algorithm>
#include <filesystem>
#include <map>

// The second call while the overlay is up is dropped whole: the count stays 1 and the first text
// stays.
TEST_F(PlatformTest, ProgressOverlayTogglesTouchDispatchOnce) {
    showProgress("LAB_CONNECT_SERVER");
    showProgress("again");
    EXPECT_TRUE(activity.progressShown);
    EXPECT_EQ(activity.progressShowCount, 1);
    EXPECT_EQ(activity.progressText, "LAB_CONNECT_SERVER");
    EXPECT_FALSE(touchEnabled);

    hideProgress();
    EXPECT_FALSE(activity.progressShown);
    EXPECT_TRUE(touchEnabled);

    // Hiding with no overlay shown leaves touches as something else set them.
    touchEnabled = false;
    hideProgress();
    EXPECT_FALSE(touchEnabled);
    // The hide call with no overlay did not reach Java either.
    EXPECT_EQ(std::count(activity.log.begin(), activity.log.end(), "callback_hideProgress"), 1);
}

// The native flag and the touch lock do not depend on the Java call. Hiding therefore has to work
// from that flag too, or touches would stay off after an overlay that never appeared.
TEST_F(PlatformTest, ProgressWithoutJavaMethodKeepsFlagUntilHidden) {
    jvm.removeMethod(kActivityClass, "callback_showProgress", "(Ljava/lang/String;)V");
    showProgress("x");
    EXPECT_TRUE(isProgressShown());
    EXPECT_FALSE(touchEnabled);
    EXPECT_FALSE(activity.progressShown);
    hideProgress();
    EXPECT_TRUE(touchEnabled);
}

TEST_F(PlatformTest, WrappersPassTheirArgumentsAndLeakNoReferences) {
    // Each string or object handed to Java takes a local reference. Comparing the count around the
    // whole run of wrappers shows that every one of them gave its references back.
    const int refs = jvm.localRefCount();
    showShare("a", "b", "c");
    unlockAchievement("ach.1");
    showAchievements();
    showOpenUrl("https://example.test/");
    partytrackEvent(7);
    partytrackPayment("voz_100", 120.0f, "JPY", 1);
    deleteFolder("/nowhere");
    const kvDateTime when("2015-01-05 09:30:00");
    registerLocalNotification("open!", &when);
    EXPECT_EQ(getCurrentClientVersion(), "2.6.0");
    EXPECT_EQ(GetDeviceModel(), "DESKTOP");
    EXPECT_EQ(getFreeDiskspace(), 8LL * 1024 * 1024 * 1024);
    EXPECT_EQ(jvm.localRefCount(), refs);

    ASSERT_EQ(activity.shares.size(), 1u);
    EXPECT_EQ(activity.shares[0].a + activity.shares[0].b + activity.shares[0].c, "abc");
    EXPECT_EQ(activity.achievements.count("ach.1"), 1u);
    EXPECT_EQ(activity.achievementScreens, 1);
    EXPECT_EQ(activity.openedUrls, std::vector<std::string>{"https://example.test/"});
    EXPECT_EQ(activity.partytrackEvents, std::vector<int>{7});
    ASSERT_EQ(activity.partytrackPayments.size(), 1u);
    EXPECT_EQ(activity.partytrackPayments[0].currency, "JPY");
    EXPECT_FLOAT_EQ(activity.partytrackPayments[0].price, 120.0f);
    ASSERT_EQ(activity.alarms.size(), 1u);
    const auto& a = activity.alarms[0];
    // The date goes over in the manner of struct tm: years since 1900 and months from 0, so
    // January 2015 is 115 and 0, while the day stays 5.
    EXPECT_EQ(std::vector<int>({a.year, a.month, a.day, a.hour, a.minute, a.second}),
              std::vector<int>({115, 0, 5, 9, 30, 0}));
    EXPECT_EQ(a.message, "open!");
}

TEST_F(PlatformTest, MissingMethodsGiveDefaults) {
    jvm.removeMethod(kActivityClass, "callback_getVersionName", "()Ljava/lang/String;");
    jvm.removeMethod(kActivityClass, "callback_get_device_model", "()Ljava/lang/String;");
    jvm.removeMethod(kActivityClass, "callback_getInternalMemorySize", "()J");
    EXPECT_EQ(getCurrentClientVersion(), "");
    EXPECT_EQ(GetDeviceModel(), "");
    EXPECT_EQ(getFreeDiskspace(), 0);
    // Without the class, even the lookup of a method is impossible; the call is dropped. A failed
    // lookup raises a Java exception, which has to be cleared, since JNI allows few calls while
    // one is pending.
    jvm.removeClass(kActivityClass);
    showShare("a", "b", "c");
    EXPECT_TRUE(activity.shares.empty());
    EXPECT_FALSE(jvm.exceptionPending());
}

TEST_F(PlatformTest, ZeltInitKeepsCredentialsOutOfTheLog) {
    zeltInit("app-id-0000", "signing-key-secret", "c3", "d4");
    EXPECT_TRUE(activity.serviceInitialised);
    // The activity reports just the lengths of the four values, which is enough to show that each
    // arrived whole and in its place.
    EXPECT_EQ(activity.credentialLengths(), (std::array<std::size_t, 4>{11, 18, 2, 2}));
    for (const auto& line : activity.log)
        EXPECT_EQ(line.find("signing-key-secret"), std::string::npos) << line;
}

TEST_F(PlatformTest, VideoPausesDirectorUntilItsCallback) {
    startVideo(nullptr, nullptr, true, false);
    // A null file name is replaced by a fixed one before the call.
    EXPECT_EQ(activity.videoFile, "dummy.mp3");
    EXPECT_TRUE(activity.videoFlags[0]);
    EXPECT_FALSE(activity.videoFlags[1]);
    // Only the pause has been routed so far; the resume waits for the activity to say that the
    // video has ended.
    EXPECT_EQ(routed, std::vector<std::string>{"pauseDirector"});
    activity.endVideo();
    EXPECT_EQ(routed, (std::vector<std::string>{"pauseDirector", "resumeDirector"}));
}

TEST_F(PlatformTest, VideoConfiguredToEndByItselfEndsAfterItsFrames) {
    activity.videoEndsAfterFrames = 3;
    startVideo(nullptr, nullptr, false, false);
    eng::Director* director = eng::Director::instance();
    // Each frame is a sixtieth of a second in nanoseconds. Two frames leave the video playing and
    // the third ends it, through the same callback route as an ending from outside.
    director->drawFrame(16'666'667);
    director->drawFrame(16'666'667);
    EXPECT_TRUE(activity.videoPlaying);
    EXPECT_EQ(routed, std::vector<std::string>{"pauseDirector"});
    director->drawFrame(16'666'667);
    EXPECT_FALSE(activity.videoPlaying);
    EXPECT_EQ(routed, (std::vector<std::string>{"pauseDirector", "resumeDirector"}));
    activity.videoEndsAfterFrames = 0;
}

// Each pair takes two texts, key then value, and there is room for six. Of the four pairs in the
// last case the map's key order keeps a, b and c and drops d, so the sixth text is "3".
TEST_F(PlatformTest, WebViewPassesUpToThreePairsAndCloseEnablesTouches) {
    struct Case {
        std::map<std::string, std::string> params;
        bool present;
        int texts;
    };
    const std::vector<Case> cases = {
        {{}, false, 0},
        {{{"k1", "v1"}, {"k2", "v2"}}, true, 4},
        {{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, true, 6},
    };
    int tag = 10000;
    for (const auto& c : cases) {
        // The first case passes null instead of an empty map, so the absence of parameters is
        // covered as well.
        showWebViewWithFrame("https://notice.test/", 1, 2, 300, 400, tag++, c.present ? &c.params : nullptr);
        const auto& v = activity.webViews.back();
        int texts = 0;
        for (const auto& p : v.params)
            texts += p.has_value() ? 1 : 0;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(v.w, 300);
    }
    EXPECT_EQ(activity.webViews[2].params[0], "a");
    EXPECT_EQ(activity.webViews[2].params[5], "3");

    touchEnabled = false;
    // Removing the view from native code closes it but leaves touches as they were; closing it
    // from the activity's side turns them on.
    removeViewWithTag(10000);
    EXPECT_FALSE(activity.webViews[0].open);
    EXPECT_FALSE(touchEnabled);
    EXPECT_TRUE(activity.closeWebView(10001));
    EXPECT_TRUE(touchEnabled);
}

TEST_F(PlatformTest, InitJniResolvesTheStartupTable) {
    initJNI(jvm.env());
    EXPECT_EQ(resolvedStartupMethodCount(), 22);

    // The resolved methods are kept between calls, so the bridge is reset before each new start.
    resetJavaBridge();
    activity.nullActivity = true;
    initJNI(jvm.env());
    EXPECT_EQ(resolvedStartupMethodCount(), 0);

    resetJavaBridge();
    // Two methods are gone, yet the count drops by one. nullActivity is still set, but with its
    // getter missing no null comes back: a null activity stops the resolving, a missing getter
    // does not.
    jvm.removeMethod(kActivityClass, "callback_getActivity", "()Ljava/lang/Object;");
    jvm.removeMethod(kActivityClass, "callback_showReview", "()V");
    initJNI(jvm.env());
    EXPECT_EQ(resolvedStartupMethodCount(), 21);
}

TEST_F(PlatformTest, BackKeyAndLifecycleCallbacksRoute) {
    for (int scene : {0, 5, 8, 38, 44, 6}) {
        sceneType = scene;
        EXPECT_EQ(activity.isBattle(), scene == 6) << scene;
    }
    EXPECT_FALSE(activity.isPopup());
    // The popup question is answered from the same list that records the routes, so this entry
    // plays an open popup. The list is cleared afterwards because the check below compares it
    // whole.
    routed.push_back("popupOpen");
    EXPECT_TRUE(activity.isPopup());
    routed.clear();
    activity.closePopup();
    activity.pause();
    activity.resume();
    activity.lowMemory();
    // Low memory leads to the last four entries, and their order is part of the check; the three
    // calls before it give one entry each.
    EXPECT_EQ(routed,
              (std::vector<std::string>{"cleanupPopup", "pauseBGM", "resumeBGM", "removeAllTextures",
                                        "removeAllSpriteFrames", "purgeDirectorCache", "memoryWarning"}));
}

TEST_F(PlatformTest, PurchaseCallbacksHandTheReceiptOn) {
    std::vector<std::string> iap;
    // A code that is not known maps to -1, which travels on as the item number instead of stopping
    // the purchase.
    kvPlatformRoutes::iapItemFromCode = [](const std::string& code) { return code == "voz_100" ? 3 : -1; };
    kvPlatformRoutes::iapAddReceipt = [&](int item, const std::string& a, const std::string& b,
                                          const std::string& c) {
        iap.push_back("add " + std::to_string(item) + " " + a + "|" + b + "|" + c);
    };
    kvPlatformRoutes::iapProcessReceipt = [&] { iap.push_back("process"); };
    kvPlatformRoutes::iapSetResultState = [&](int s) { iap.push_back("state " + std::to_string(s)); };
    kvPlatformRoutes::iapCallBuyResult = [&] { iap.push_back("result"); };

    activity.buySuccess("voz_100", "data", "sig");
    // Unknown codes and null strings still reach the server (which decides) as item -1.
    activity.buySuccess("unknown", nullptr, nullptr);
    // An overlay is up when the purchase fails, so the end of the test can show that the failure
    // takes it down and gives touches back.
    showProgress("buying");
    activity.buyFail(5);
    // A receipt is added before it is processed, and the failure state is set before the result is
    // announced. Null strings arrive as empty ones, hence the bare "||".
    EXPECT_EQ(iap, (std::vector<std::string>{"add 3 voz_100|data|sig", "process", "add -1 unknown||",
                                             "process", "state 5", "result"}));
    EXPECT_FALSE(isProgressShown());
    EXPECT_TRUE(touchEnabled);
}

TEST_F(PlatformTest, DeleteFilesOnlyInsideTheSandbox) {
    Sandbox box;
    box.installFileUtils();
    Sandbox::writeFile(box.cache() + "DATA/a.bin", "x");
    Sandbox::writeFile(box.root() + "outside/b.bin", "y");
    deleteFolder(box.cache() + "DATA");
    deleteFolder(box.root() + "outside");
    // This path begins with the cache folder but leaves it through "..", so comparing beginnings
    // alone would let it pass. It has to be refused like the plain outside path, which makes two
    // refusals.
    deleteFolder(box.cache() + "../outside");
    EXPECT_FALSE(std::filesystem::exists(box.cache() + "DATA/a.bin"));
    EXPECT_TRUE(std::filesystem::exists(box.root() + "outside/b.bin"));
    EXPECT_EQ(activity.refusedDeletions.size(), 2u);
}
