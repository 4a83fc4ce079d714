// The option screen: the switches, the labels, the pages with their addresses and headers, the
// share sheet and the way back.
#include "TransferEnv.h"

#include "data/kvUserStatus.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSoundMgr.h"
#include "front/kvOptionLayer.h"
#include "platform/kvAlarmMgr.h"
#include "platform/kvPushMgr.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <json/json.h>

namespace {

class OptionScreen : public TransferEnv {
protected:
    // Borrowed from the running scene and set by open(). It is valid only while the option screen
    // stays up.
    kvOptionLayer* option = nullptr;

    // The configuration is processed before the scene opens, because the screen shows or hides the
    // coupon entry by it. A value of 0 hides the entry and 1 shows it.
    void open(int coupon = 1) {
        Json::Value config;
        config["CUPON_FUNCTION"] = std::to_string(coupon);
        config["System_Check"] = "0";
        config["TS_Type"] = "ORIGIN";
        kvUserStatus::Instance()->processGameConfig(config);
        openScene(SCENE_OPTION);
        option = layer<kvOptionLayer>();
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_NE(option, nullptr);
    }
    eng::Node* node(const char* member) const { return harness.findByLayoutName(member); }
    // A node that is not found counts as not visible.
    bool visible(const char* member) const { return node(member) && node(member)->isVisible(); }
    static eng::RecordingAudioBackend& audio() { return eng::AudioEngine::recorder(); }
    std::string text(const char* member) const {
        auto* l = dynamic_cast<eng::TextLabel*>(node(member));
        // The marker keeps a missing label apart from a label whose text is empty.
        return l ? l->getString() : "<none>";
    }
};

// The lambdas capture nothing, so they convert to plain function pointers and the table needs no
// bound object.
struct SwitchRow {
    const char* name;
    void (*on)(kvOptionLayer*);
    void (*off)(kvOptionLayer*);
    const char* key;
    // The button that turns the switch on is visible only while the switch is off.
    const char* onButton;
};

TEST_F(OptionScreen, EachSwitchStoresOnlyAChangeThroughItsOwner) {
    const SwitchRow rows[] = {
        {"music", [](kvOptionLayer* o) { o->pressedBgSoundOn(); },
         [](kvOptionLayer* o) { o->pressedBgSoundOff(); }, "BgSound", "BTN_BGSOUND_ON_SEO"},
        {"effects", [](kvOptionLayer* o) { o->pressedEfSoundOn(); },
         [](kvOptionLayer* o) { o->pressedEfSoundOff(); }, "EfSound", "BTN_EFSOUND_ON_SEO"},
        {"alarm", [](kvOptionLayer* o) { o->pressedBattleInfoOn(); },
         [](kvOptionLayer* o) { o->pressedBattleInfoOff(); }, "AlarmFlag", "BTN_ALARM_ON_SEO"},
        {"push", [](kvOptionLayer* o) { o->pressedPushOn(); }, [](kvOptionLayer* o) { o->pressedPushOff(); },
         "PushFlag", "BTN_PUSH_ON_SEO"}};
    open();
    for (const SwitchRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Everything starts on: the ON button is hidden.
        EXPECT_FALSE(visible(row.onButton));
        // This text is one that no switch would write. If pressing ON while already on stored
        // anything, the text would be gone.
        settings->setStringForKey(row.key, "untouched");
        row.on(option);
        EXPECT_EQ(settings->getStringForKey(row.key, ""), "untouched");
        EXPECT_FALSE(visible(row.onButton));
        row.off(option);
        // The default is the opposite of the expected value here and after the next press, so a
        // key that was never written fails the check.
        EXPECT_FALSE(settings->getBoolForKey(row.key, true));
        EXPECT_TRUE(visible(row.onButton));
        row.on(option);
        EXPECT_TRUE(settings->getBoolForKey(row.key, false));
        EXPECT_FALSE(visible(row.onButton));
    }
    // The stored settings alone are not enough: the managers that own the alarm and push options
    // must hold the new state too.
    EXPECT_TRUE(kvAlarmMgr::Instance()->GetAlarmOption());
    EXPECT_TRUE(kvPushMgr::Instance()->GetPushOption());
}

TEST_F(OptionScreen, MusicOffStopsItAndOnPlaysItAgainWhileEffectsOnIsSilent) {
    open();
    // Music has to be playing first, so that switching off has something to stop and switching on
    // has a path to resume.
    kvSoundMgr::instance()->playBGM("sounds/BGM_MAIN_THEME.mp3", true);
    ASSERT_EQ(audio().musicState(), eng::RecordingAudioBackend::MusicState::Playing);
    option->pressedBgSoundOff();
    EXPECT_EQ(audio().musicState(), eng::RecordingAudioBackend::MusicState::Stopped);
    size_t mark = audio().mark();
    option->pressedBgSoundOn();
    EXPECT_EQ(audio().musicState(), eng::RecordingAudioBackend::MusicState::Playing);
    EXPECT_EQ(audio().musicPath(), "sounds/BGM_MAIN_THEME.mp3");
    bool looped = false;
    // Only events after the mark are searched. The first playBGM call looped as well and would
    // otherwise satisfy the check by itself.
    for (size_t i = mark; i < audio().events().size(); ++i)
        looped |= audio().events()[i].op == eng::AudioOp::PlayMusic && audio().events()[i].loop;
    EXPECT_TRUE(looped);

    // Apart by more than the repeat window of one effect.
    harness.advance(0.5);
    mark = audio().mark();
    option->pressedEfSoundOff();
    // Switching the effects off is still heard once, while switching them on makes no sound.
    EXPECT_EQ(audio().countPlayed("sounds/SE_OK.wav", mark), 1);
    harness.advance(0.5);
    mark = audio().mark();
    option->pressedEfSoundOn();
    EXPECT_EQ(audio().countPlayed("sounds/SE_OK.wav", mark), 0);
}

TEST_F(OptionScreen, WithoutStoredValuesTheLabelsAndPagesUseTheDefaults) {
    // The id is stored before the screen opens, since the labels are read after that.
    settings->setStringForKey("UniqueID", "0");
    open(0);
    EXPECT_EQ(text("TXT_APPID_SEO"), "0");
    EXPECT_EQ(text("TXT_PRESENT_SEO"), "2.6.0");
    EXPECT_EQ(text("LAB_BGSOUND_SEO"), label("LAB_BGSOUND"));
    EXPECT_FALSE(visible("BTN_COUPON_SEO"));
    EXPECT_FALSE(visible("LAB_COUPON_SEO"));
    option->pressedSend();
    ASSERT_FALSE(activity.shares.empty());
    // The share carries the text in a, the address in b and the picture in c. The id "0" is placed
    // into the text like any other.
    EXPECT_EQ(activity.shares.back().a, "Play with me! My game id is 0.");
    EXPECT_EQ(activity.shares.back().b, label("LAB_SHARE_URL"));
    EXPECT_EQ(activity.shares.back().c, "orvanthe_sns_icon.png");
    EXPECT_NE(kvOptionLayer::inquiryAddress().find("&x_uid=0"), std::string::npos);
}

TEST_F(OptionScreen, ThePagesOpenWithTheirKindsAndTheCouponIsSignedForTheGameServerOnly) {
    // The id holds "&" and "=" on purpose. Placed raw into an address it would read as a second
    // AccountID parameter; encoded, "&" becomes %26 and "=" becomes %3D.
    settings->setStringForKey("UniqueID", "12&AccountID=99");
    open();
    EXPECT_TRUE(visible("BTN_COUPON_SEO"));
    kvUserStatus* user = kvUserStatus::Instance();
    const kvDeploymentConfig* config = kvDeploymentConfig::instance();
    const std::string encoded = "12%26AccountID%3D99";
    struct Row {
        void (*press)(kvOptionLayer*);
        int kind;
        std::string address;
    };
    // Each row gives the press, the link kind it must store and the full address. The inquiry and
    // coupon addresses carry the encoded id.
    const Row rows[] = {{[](kvOptionLayer* o) { o->pressedFAQ(); }, 6, config->getFaqPage()},
                        {[](kvOptionLayer* o) { o->pressedTerm(); }, 2, config->getTermsPage()},
                        {[](kvOptionLayer* o) { o->pressedInquiry(); }, 3, kvOptionLayer::inquiryAddress()},
                        {[](kvOptionLayer* o) { o->pressedCoupon(); }, 7,
                         user->getGameServerBase() + "/Coupon/coupon_list.php?AccountID=" + encoded}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        row.press(option);
        EXPECT_NE(popup<kvWebviewPopupLayer>(), nullptr);
        EXPECT_EQ(user->getWebViewToLink(), row.kind);
        EXPECT_EQ(user->webPageAddress, row.address);
        kvPopUpMgr::instance()->cleanupPopup();
    }
    EXPECT_NE(kvOptionLayer::inquiryAddress().find("&x_uid=" + encoded), std::string::npos);

    option->pressedCoupon();
    // The headers are copied, because the next press sets them again and closing the popup empties
    // them.
    const std::map<std::string, std::string> first = user->webHeaders;
    ASSERT_EQ(first.size(), 3u);
    const std::string stamp = first.at("TimeStamp");
    // The hash covers the encoded id, the signing key and the stamp in exactly this order. The
    // stamp is taken from the header sent, so the hash can be recomputed without knowing the time
    // of the press.
    EXPECT_EQ(first.at("Hash"), host::HostTessel::sha256Hex("AccountID=" + encoded + "&SecretKey=" +
                                                            user->getSigningKey() + "&TimeStamp=" + stamp));
    EXPECT_EQ(first.at("Uuid"), tessel.uuid());
    kvPopUpMgr::instance()->cleanupPopup();
    harness.advance(0.5);
    option->pressedCoupon();
    // Within the same second the stamp and the hash repeat.
    EXPECT_EQ(user->webHeaders.at("TimeStamp"), stamp);
    EXPECT_EQ(user->webHeaders.at("Hash"), first.at("Hash"));
    kvPopUpMgr::instance()->cleanupPopup();
    // The headers go one step after the popup has closed, so a page opened later does not carry
    // the coupon's signature.
    harness.step();
    EXPECT_TRUE(user->webHeaders.empty());
}

TEST_F(OptionScreen, BackPlaysItsEffectAndOpensTheExtras) {
    open();
    // The mark leaves out sounds played while the screen was opening.
    const size_t mark = audio().mark();
    option->pressedBackBtn();
    EXPECT_EQ(audio().countPlayed("sounds/SE_BACK.wav", mark), 1);
    EXPECT_EQ(kvSceneChangeMgr::instance()->getCurrentSceneType(), SCENE_ETC);
}

} // namespace
