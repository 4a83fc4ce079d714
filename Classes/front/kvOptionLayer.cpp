/*
 * Runs the option screen: four on/off switches, web pages, sharing of the game id and the account
 * export. The constructor copies the stored switch settings into flags_, the layout binds the
 * buttons and labels, and onNodeLoaded then draws them. A switch press goes through pressedSwitch,
 * which updates flags_, the buttons and the manager behind the setting. Each page method puts its
 * address into kvUserStatus before popupWebView opens the popup. The export runs as a chain of
 * popups and Payment requests, with this screen as owner of the info and setup popups.
 */
#include "front/kvOptionLayer.h"

#include "data/CONFIG_INFO.h"
#include "data/InstalledVersion.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/TextUtil.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScreenHelpers.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTransferInfoLayer.h"
#include "front/kvTransferSetupLayer.h"
#include "platform/kvAlarmMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/kvPushMgr.h"
#include "platform/tessel/Payment.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/StrokeLabel.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <strings.h>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// Falls back to "0" when no id is stored, the same value by which kvSceneLogoLayer recognises a
// device without an account.
std::string gameId() {
    return eng::Settings::getInstance()->getStringForKey("UniqueID", "0");
}

// Member name -> label key of the captions the layout leaves empty.
struct Caption {
    // The two names may differ: the member LAB_BGSOUND_SEO shows the text of LAB_BGSOUND.
    const char* member;
    const char* key;
};
constexpr Caption kCaptions[] = {
    {"LAB_NICKNAME_SEO", "LAB_NICKNAME_SEO"}, {"LAB_BGSOUND_SEO", "LAB_BGSOUND"},
    {"LAB_EFSOUND_SEO", "LAB_EFSOUND"},       {"LAB_MESSAGE_SEO", "LAB_MESSAGE_SEO"},
    {"LAB_ALARM_SEO", "LAB_ALARM_SEO"},       {"LAB_PUSH_SEO", "LAB_PUSH_SEO"},
    {"LAB_TITLE_SEO", "LAB_TITLE_SEO"},       {"LAB_GAMEINFO_SEO", "LAB_GAMEINFO"},
    {"LAB_PRESENT_SEO", "LAB_GAMEVERSION"},   {"LAB_REQUEST_MAIL_SEO", "LAB_GAMEQA"},
};

// This table and the next are indexed by Switch, so both must keep the order music, effects,
// alarm, push. A new switch needs an entry in each, as onAssignMember reads them up to
// SWITCH_COUNT.
constexpr const char* kOnButtons[] = {"BTN_BGSOUND_ON_SEO", "BTN_EFSOUND_ON_SEO", "BTN_ALARM_ON_SEO",
                                      "BTN_PUSH_ON_SEO"};
constexpr const char* kOffButtons[] = {"BTN_BGSOUND_OFF_SEO", "BTN_EFSOUND_OFF_SEO", "BTN_ALARM_OFF_SEO",
                                       "BTN_PUSH_OFF_SEO"};

} // namespace

kvOptionLayer* kvOptionLayer::create() {
    auto* layer = new kvOptionLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvOptionLayer::kvOptionLayer() {
    kvSoundMgr* sound = kvSoundMgr::instance();
    // flags_ has to be filled before the layout loads, because onNodeLoaded draws the button pairs
    // from it.
    flags_[MUSIC] = sound->GetBgSoundOpt();
    flags_[EFFECTS] = sound->GetEfSoundOpt();
    flags_[ALARM] = kvAlarmMgr::Instance()->GetAlarmOption();
    flags_[PUSH] = kvPushMgr::Instance()->GetPushOption();
}

kvOptionLayer::~kvOptionLayer() {
    // An export popup may outlive the screen only until the scene change closes it.
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    // The cast gives null for no popup or one of another type, so only an export popup is told to
    // forget this screen. Without this it would keep a pointer to a destroyed owner.
    if (auto* info = dynamic_cast<kvTransferInfoLayer*>(popup))
        info->setOwner(nullptr);
    if (auto* setup = dynamic_cast<kvTransferSetupLayer*>(popup))
        setup->setOwner(nullptr);
}

// Names are compared without regard to case. A caption counts as assigned even if its node is no
// TextLabel, while buttons, id, version and coupon nodes report false when the type does not fit.
bool kvOptionLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    for (const Caption& c : kCaptions)
        if (strcasecmp(name, c.member) == 0) {
            if (auto* text = dynamic_cast<eng::TextLabel*>(node))
                text->setString(label(c.key));
            return true;
        }
    for (int i = 0; i < SWITCH_COUNT; ++i) {
        if (strcasecmp(name, kOnButtons[i]) == 0)
            return (onButtons_[i] = dynamic_cast<eng::MenuItem*>(node)) != nullptr;
        if (strcasecmp(name, kOffButtons[i]) == 0)
            return (offButtons_[i] = dynamic_cast<eng::MenuItem*>(node)) != nullptr;
    }
    if (strcasecmp(name, "TXT_APPID_SEO") == 0) {
        // The text is set while binding, so the id shown is the one stored when the layout was
        // loaded.
        if ((gameId_ = dynamic_cast<eng::TextLabel*>(node)))
            gameId_->setString(gameId());
        return gameId_ != nullptr;
    }
    if (strcasecmp(name, "TXT_PRESENT_SEO") == 0) {
        if ((version_ = dynamic_cast<eng::TextLabel*>(node)))
            version_->setString(InstalledVersion::read());
        return version_ != nullptr;
    }
    if (strcasecmp(name, "BTN_COUPON_SEO") == 0)
        return (couponButton_ = dynamic_cast<eng::MenuItem*>(node)) != nullptr;
    // This caption is not in kCaptions because it is a StrokeLabel; onNodeLoaded sets its text
    // through setLabelWithStrokeText.
    if (strcasecmp(name, "LAB_COUPON_SEO") == 0)
        return (couponCaption_ = dynamic_cast<eng::StrokeLabel*>(node)) != nullptr;
    return false;
}

eng::SEL_MenuHandler kvOptionLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // There is no fallback to a base class here: a foreign target or a null name resolves to
    // nothing.
    if (target != this || !name)
        return nullptr;
    static const LayoutBinding::Selector rows[] = {
        {"OPTION_BACK_SEO", eng_menu_selector(kvOptionLayer::pressedBackBtn)},
        {"BGSOUND_ON_SEO", eng_menu_selector(kvOptionLayer::pressedBgSoundOn)},
        {"BGSOUND_OFF_SEO", eng_menu_selector(kvOptionLayer::pressedBgSoundOff)},
        {"EFSOUND_ON_SEO", eng_menu_selector(kvOptionLayer::pressedEfSoundOn)},
        {"EFSOUND_OFF_SEO", eng_menu_selector(kvOptionLayer::pressedEfSoundOff)},
        {"ALARM_ON_SEO", eng_menu_selector(kvOptionLayer::pressedBattleInfoOn)},
        {"ALARM_OFF_SEO", eng_menu_selector(kvOptionLayer::pressedBattleInfoOff)},
        {"PUSH_ON_SEO", eng_menu_selector(kvOptionLayer::pressedPushOn)},
        {"PUSH_OFF_SEO", eng_menu_selector(kvOptionLayer::pressedPushOff)},
        {"FAQ_SEO", eng_menu_selector(kvOptionLayer::pressedFAQ)},
        {"TERMS_SEO", eng_menu_selector(kvOptionLayer::pressedTerm)},
        {"INQUIRY_SEO", eng_menu_selector(kvOptionLayer::pressedInquiry)},
        {"COUPON_SEO", eng_menu_selector(kvOptionLayer::pressedCoupon)},
        {"SEND_SEO", eng_menu_selector(kvOptionLayer::pressedSend)},
        {"TRANSFER_SEO", eng_menu_selector(kvOptionLayer::pressedTransferInfo)},
    };
    return LayoutBinding::findSelector(rows, name);
}

void kvOptionLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    CONFIG_INFO config;
    kvUserStatus::Instance()->getGameConfig(config);
    if (couponCaption_)
        setLabelWithStrokeText(couponCaption_, label("LAB_COUPON"));
    // With the coupon function at 0 both the button and its caption are hidden. Each is tested by
    // itself, since a layout may lack either.
    if (config.couponFunction == 0) {
        if (couponButton_)
            couponButton_->setVisible(false);
        if (couponCaption_)
            couponCaption_->setVisible(false);
    }
    // First drawing of the four pairs, from the values read in the constructor.
    for (int i = 0; i < SWITCH_COUNT; ++i)
        updatePair(static_cast<Switch>(i));
}

// The switches.

void kvOptionLayer::updatePair(Switch which) {
    // The visible button names what a press will do, not the present state. With music on,
    // flags_[MUSIC] is true, so the on button is hidden and the off button shows.
    if (onButtons_[which])
        onButtons_[which]->setVisible(!flags_[which]);
    if (offButtons_[which])
        offButtons_[which]->setVisible(flags_[which]);
}

void kvOptionLayer::updateBgSoundBtn() {
    updatePair(MUSIC);
}
void kvOptionLayer::updateEfSoundBtn() {
    updatePair(EFFECTS);
}
void kvOptionLayer::updateBattleInfoBtn() {
    updatePair(ALARM);
}
void kvOptionLayer::updatePushBtn() {
    updatePair(PUSH);
}

// Common path of the eight switch buttons. The press sound is requested before the setting
// changes, so switching effects off still asks for this one sound.
void kvOptionLayer::pressedSwitch(Switch which, bool on) {
    kvSoundMgr* sound = kvSoundMgr::instance();
    sound->playSE(SE_OK, false);
    // Pressing for the state already set only redraws the pair; the manager is not called and the
    // music is not stopped again.
    if (flags_[which] == on) {
        updatePair(which);
        return;
    }
    // flags_ must change before updatePair, which reads it to choose the visible button.
    flags_[which] = on;
    updatePair(which);
    switch (which) {
    case MUSIC:
        sound->SetBgSoundOpt(on);
        // Storing the switch alone leaves the music playing.
        if (!on)
            sound->stopBGM();
        break;
    case EFFECTS:
        sound->SetEfSoundOpt(on);
        break;
    case ALARM:
        kvAlarmMgr::Instance()->SetAlarmOption(on);
        break;
    case PUSH:
        kvPushMgr::Instance()->SetPushOption(on);
        break;
    case SWITCH_COUNT:
        break;
    }
}

void kvOptionLayer::pressedBgSoundOn(eng::Ref*) {
    pressedSwitch(MUSIC, true);
}
void kvOptionLayer::pressedBgSoundOff(eng::Ref*) {
    pressedSwitch(MUSIC, false);
}
void kvOptionLayer::pressedEfSoundOn(eng::Ref*) {
    pressedSwitch(EFFECTS, true);
}
void kvOptionLayer::pressedEfSoundOff(eng::Ref*) {
    pressedSwitch(EFFECTS, false);
}
void kvOptionLayer::pressedBattleInfoOn(eng::Ref*) {
    pressedSwitch(ALARM, true);
}
void kvOptionLayer::pressedBattleInfoOff(eng::Ref*) {
    pressedSwitch(ALARM, false);
}
void kvOptionLayer::pressedPushOn(eng::Ref*) {
    pressedSwitch(PUSH, true);
}
void kvOptionLayer::pressedPushOff(eng::Ref*) {
    pressedSwitch(PUSH, false);
}

// The pages.

void kvOptionLayer::popupWebView(int kind) {
    // The caller must have set webPageAddress, and for coupons webHeaders too. The kind is stored
    // before showPopUp so that it is in place when the popup is created.
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvUserStatus::Instance()->setWebViewToLink(kind);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_WEB_VIEW);
    if (auto* popup = dynamic_cast<kvWebviewPopupLayer*>(popups->getCurrentPopup()))
        popup->setClosePopupCallBack(this, eng_schedule_selector(kvOptionLayer::checkPopup));
}

// Called when a web page closes; the switches and labels stay as they were.
void kvOptionLayer::checkPopup(float) {}

void kvOptionLayer::pressedFAQ(eng::Ref*) {
    kvUserStatus::Instance()->webPageAddress = kvDeploymentConfig::instance()->getFaqPage();
    popupWebView(kvWebviewPopupLayer::LINK_FAQ);
}

void kvOptionLayer::pressedTerm(eng::Ref*) {
    kvUserStatus::Instance()->webPageAddress = kvDeploymentConfig::instance()->getTermsPage();
    popupWebView(kvWebviewPopupLayer::LINK_TERMS);
}

// Help desk address with the app id, the Payment uuid and the game id as query values. The base
// must not hold a query of its own, because the text added to it starts one with "?".
std::string kvOptionLayer::inquiryAddress() {
    tessel::Payment* payment = tessel::Payment::getInstance();
    // Each value is encoded, so that an id holding "&" or "=" stays one query value.
    return kvDeploymentConfig::instance()->getHelpDeskBase() +
           "?action=inquiry_form&app_id=" + kvNetworkSender::EncodeFormValue(payment->appId()) +
           "&x_app_id=" + kvNetworkSender::EncodeFormValue(payment->uuid()) +
           "&x_uid=" + kvNetworkSender::EncodeFormValue(gameId());
}

void kvOptionLayer::pressedInquiry(eng::Ref*) {
    kvUserStatus::Instance()->webPageAddress = inquiryAddress();
    popupWebView(kvWebviewPopupLayer::LINK_INQUIRY);
}

void kvOptionLayer::pressedCoupon(eng::Ref*) {
    kvUserStatus* user = kvUserStatus::Instance();
    tessel::Payment* payment = tessel::Payment::getInstance();
    // The encoded id is kept in one variable so that the signed text and the address hold the same
    // characters. Signing the raw id would give a different hash whenever encoding changes it.
    const std::string account = kvNetworkSender::EncodeFormValue(gameId());
    // Read once and used twice, in the signed text and in the TimeStamp header. A second clock
    // read could fall in the next second and no longer match the hash.
    const std::string stamp = std::to_string(static_cast<long long>(eng::Clock::wallSeconds()));
    // The request signing of the game server over this one field; the key itself is never sent.
    const std::string signedText =
        "AccountID=" + account + "&SecretKey=" + user->getSigningKey() + "&TimeStamp=" + stamp;
    std::string hash;
    payment->sign(signedText, hash);
    user->webPageAddress = user->getGameServerBase() + "/Coupon/coupon_list.php?AccountID=" + account;
    // Headers left from an earlier page are dropped before the three for this request are set.
    user->webHeaders.clear();
    user->webHeaders["TimeStamp"] = stamp;
    user->webHeaders["Hash"] = hash;
    user->webHeaders["Uuid"] = payment->uuid();
    popupWebView(kvWebviewPopupLayer::LINK_COUPON);
}

void kvOptionLayer::pressedSend(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    // Kept in a local because showShare takes a plain pointer; the temporary URL label lives until
    // the call returns.
    const std::string text = formatTextWithText(label("LAB_SHARE_GAME_ID"), gameId());
    showShare(text.c_str(), label("LAB_SHARE_URL").c_str(), "orvanthe_sns_icon.png");
}

void kvOptionLayer::pressedBackBtn(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_BACK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_ETC, nullptr, true, 0.2f, false);
}

// The export.

void kvOptionLayer::pressedTransferInfo(eng::Ref*) {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_TRANSFER_INFO);
    // The popup exists only after showPopUp, so the owner is set here. The cast skips this if
    // another popup, or none, is the current one.
    if (auto* popup = dynamic_cast<kvTransferInfoLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

// Start of the export: the overlay goes up first and stays until one of the two answers in
// paymentRequestMigrationCode hides it.
void kvOptionLayer::pressedTransferSetup() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    paymentRequestMigrationCode();
}

void kvOptionLayer::paymentRequestMigrationCode() {
    // Both callbacks hold a counted reference, so the screen stays alive until the answer arrives
    // even if the player has left it.
    eng::RefPtr<kvOptionLayer> self(this);
    tessel::Payment::getInstance()->requestMigrationCode(
        0,
        [self](const std::string& code) {
            hideProgress();
            // The code is stored before the setup popup opens, so it is already in kvUserStatus
            // when that popup is built.
            kvUserStatus::Instance()->migrationCode = code;
            self->showMigrationSetup();
        },
        [self](int code, const std::string&) {
            hideProgress();
            // The error popup gets this same method as its callback, which sends the request
            // again.
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), self.get(),
                             eng_callfunc_selector(kvOptionLayer::paymentRequestMigrationCode), nullptr);
        });
}

void kvOptionLayer::showMigrationSetup() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_TRANSFER_SETUP);
    if (auto* popup = dynamic_cast<kvTransferSetupLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

// The advice popup is given no owner, unlike the info and setup popups.
void kvOptionLayer::showMigrationAdvice() {
    kvPopUpMgr::instance()->showPopUp(POPUP_TRANSFER_ADVICE);
}

// scheduleOnce needs a method taking a float, which is why this wrapper and the next one exist.
void kvOptionLayer::showMigrationSetupLater(float) {
    showMigrationSetup();
}

void kvOptionLayer::showMigrationAdviceLater(float) {
    showMigrationAdvice();
}

// Callback of the error popup after a failed password. It opens the setup popup again and asks for
// no new code; the one in kvUserStatus is kept.
void kvOptionLayer::retryMigrationSetup() {
    scheduleOnce(eng_schedule_selector(kvOptionLayer::showMigrationSetupLater), 0.1f);
}

// Sends the password for the migration code. Either answer hides the overlay and closes the
// current popup; success then leads to the advice, failure to an error popup that can reopen the
// setup.
void kvOptionLayer::paymentRegisterMigrationPassword(const std::string& password) {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    eng::RefPtr<kvOptionLayer> self(this);
    tessel::Payment::getInstance()->registerMigrationPassword(
        password,
        [self] {
            hideProgress();
            kvPopUpMgr::instance()->cleanupPopup();
            // The advice opens 0.1 seconds later, from the scheduler, and not within the callback
            // that has just closed the setup popup.
            self->scheduleOnce(eng_schedule_selector(kvOptionLayer::showMigrationAdviceLater), 0.1f);
        },
        [self](int code, const std::string&) {
            hideProgress();
            // The setup popup is closed before the error is shown, so a retry has to open a new
            // one through retryMigrationSetup.
            kvPopUpMgr::instance()->cleanupPopup();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), self.get(),
                             eng_callfunc_selector(kvOptionLayer::retryMigrationSetup), nullptr);
        });
}
