/*
 * Runs the title screen from the first touch to the login. touchCallback() is the gate: it checks
 * the accepted terms, then a finished transfer, and then lets titleState choose the road, where 1
 * means no account was stored at loading, 3 a registration under way and 7 a known account. Each
 * road authorizes with the payment service first; success schedules the next network step and
 * failure goes through signInFailed(). Retry popups come back in through TryToGameStart(). The
 * stored "UniqueID" tells whether an account exists, with "0" for none.
 */
#include "front/kvTitleLayer.h"

#include "front/kvAgreeTermsLayer.h"
#include "front/kvInquiryPopupLayer.h"

#include "data/InstalledVersion.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/Payment.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/base/Ref.h"
#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/Settings.h"

#include <strings.h>

std::string kvTitleLayer::label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

eng::Settings* kvTitleLayer::settings() {
    return eng::Settings::getInstance();
}

bool kvTitleLayer::hasAccount() {
    // A missing key reads as "0", so a fresh installation and a stored "0" both count as no
    // account.
    return settings()->getStringForKey("UniqueID", "0") != "0";
}

int& kvTitleLayer::restartAttempts() {
    // The count is static, so it outlives the layer and goes on when the title screen is built
    // again. The reference lets callers change it.
    static int attempts = 0;
    return attempts;
}

kvTitleLayer* kvTitleLayer::create() {
    auto* layer = new kvTitleLayer();
    if (!layer->init()) {
        // The layer is not in the autorelease pool yet, so a failed init() has to delete it
        // directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTitleLayer::~kvTitleLayer() {
    dropTransferCredentials();
}

// Binds the layout's named nodes, ignoring case. A node of another type leaves its member null and
// returns false, which is why the other methods test these members before use.
bool kvTitleLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (strcasecmp(name, "BTN_GAME_START") == 0)
        return (startButton_ = dynamic_cast<eng::MenuItem*>(node)) != nullptr;
    if (strcasecmp(name, "BTN_TI_INQUIRY") == 0)
        return (inquiryButton_ = dynamic_cast<eng::MenuItem*>(node)) != nullptr;
    if (strcasecmp(name, "LAB_GAMEID") == 0)
        return (gameIdCaption_ = dynamic_cast<eng::TextLabel*>(node)) != nullptr;
    if (strcasecmp(name, "TXT_GAMEID") == 0)
        return (gameId_ = dynamic_cast<eng::BitmapLabel*>(node)) != nullptr;
    if (strcasecmp(name, "TXT_GAMEVER") == 0)
        return (version_ = dynamic_cast<eng::BitmapLabel*>(node)) != nullptr;
    return false;
}

eng::SEL_MenuHandler kvTitleLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // Unlike the member names, selector names must match in case, and only selectors aimed at this
    // layer are resolved.
    if (target != this || !name)
        return nullptr;
    const std::string selector = name;
    if (selector == "GAME_START")
        return eng_menu_selector(kvTitleLayer::touchCallback);
    if (selector == "TI_INQUIRY")
        return eng_menu_selector(kvTitleLayer::touchInQuiry);
    if (selector == "TI_AOS")
        return eng_menu_selector(kvTitleLayer::touchGoogle);
    return nullptr;
}

void kvTitleLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
    kvSoundMgr::instance()->playBGM("sounds/BGM_OPENING.mp3", true);
    const std::string id = settings()->getStringForKey("UniqueID", "0");
    if (id != "0") {
        // State 7 has no case of its own in touchCallback() and takes the default branch, the
        // sign-in of a known account.
        titleState = 7;
        if (gameId_)
            gameId_->setString(id);
    } else {
        titleState = 1;
        if (gameId_)
            gameId_->setVisible(false);
        if (gameIdCaption_)
            gameIdCaption_->setVisible(false);
    }
    if (version_)
        version_->setString(InstalledVersion::read());
}

void kvTitleLayer::completedAnimationSequenceNamed(const char* name) {
    kvCCBLayer::completedAnimationSequenceNamed(name);
    if (!name)
        return;
    const std::string sequence = name;
    // touchEndCallback is what follows the touch animation, for example goToMyHomeScene. It must
    // be set before the animation starts; when null, the end of the animation leads nowhere.
    if ((sequence == "TITLE_TOUCH" || sequence == "TITLE_TOUCH_FIRST") && touchEndCallback)
        (this->*touchEndCallback)();
}

// A button that was not bound counts as disabled, so the answer is true only with both present and
// enabled.
bool kvTitleLayer::buttonsEnabled() const {
    return startButton_ && inquiryButton_ && startButton_->isEnabled() && inquiryButton_->isEnabled();
}

void kvTitleLayer::enableButtons(bool enabled) {
    if (startButton_)
        startButton_->setEnabled(enabled);
    if (inquiryButton_)
        inquiryButton_->setEnabled(enabled);
}

void kvTitleLayer::connectOverlay() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
}

// The start button.

void kvTitleLayer::touchCallback(eng::Ref*) {
    eng::Settings* store = settings();
    // Until the terms are accepted a touch only brings up the agreement popup; no request is made.
    if (!store->getBoolForKey("AGREE_NOTICE_1", false)) {
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showAgreePopup), 0.1f);
        return;
    }
    tessel::Payment* payment = tessel::Payment::getInstance();
    // The callbacks below hold a copy of this reference, so the layer stays alive until they are
    // dropped, even if the scene has gone before the service answers.
    const eng::RefPtr<kvTitleLayer> hold(this);
    try {
        // After a transfer one touch runs the account lookup; the key is cleared whatever it
        // answered, so a refused or empty lookup leaves the ordinary sign-in to the next touch.
        if (store->getIntegerForKey("MigrationSuccess", 0) == 1) {
            checkRegister();
            // An exception from the lookup skips this line. The key then stays 1, and OK in the
            // retry popup runs the lookup again.
            store->setIntegerForKey("MigrationSuccess", 0);
            store->flush();
            return;
        }
        // State 1 was set when no account was stored, so an account found here was stored since.
        // If checkRegister() returns false, the touch goes on to the sign-in below.
        if (titleState == 1 && hasAccount() && !nickname.empty() && checkRegister())
            return;
    } catch (kvException e) {
        // The progress display goes before the popup. Only the text depends on the kind of error;
        // OK repeats the whole start in both cases.
        hideProgress();
        s_ShowPopup(label(e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC")
                        .c_str(),
                    label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvTitleLayer::TryToGameStart), nullptr);
        return;
    }
    switch (titleState) {
    case 1:
        payment->uuid();
        // An account stored since loading needs no registration, only authorization and login.
        if (hasAccount()) {
            enableButtons(false);
            connectOverlay();
            payment->authorize(
                "",
                [this, hold] {
                    // From here on the account counts as known, so a later touch takes the default
                    // branch. The login is scheduled, not called, so that this callback returns
                    // first.
                    titleState = 7;
                    setTouchEnabled(false);
                    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
                },
                [this, hold](int code, const std::string&) {
                    signInFailed(code, &kvTitleLayer::showRegisterFailPopup, true);
                });
            return;
        }
        // State 2 is only passed through: the next case turns it into 3 in the same touch.
        titleState = 2;
        [[fallthrough]];
    case 2:
        // The registration road of a device without an account starts here.
        titleState = 3;
        // State 3 is already set before authorize() is called, so a second touch during the wait
        // ends in case 3 and cannot start another registration.
        enableButtons(false);
        connectOverlay();
        if (isRegistered) {
            // The account exists already: only the first login is left.
            setTouchEnabled(false);
            scheduleOnce(eng_schedule_selector(kvTitleLayer::network_loginAfterRegister), 0.1f);
            return;
        }
        payment->authorize(
            "", [this, hold] { queryUserId(); },
            [this, hold](int code, const std::string&) {
                signInFailed(code, &kvTitleLayer::delegate_sendRegisterFailed, false);
            });
        return;
    case 3:
        return;
    // State 7 arrives here. The connection overlay comes up only after authorization has
    // succeeded, while the buttons are off from the start.
    default:
        enableButtons(false);
        payment->authorize(
            "",
            [this, hold] {
                enableButtons(false);
                connectOverlay();
                setTouchEnabled(false);
                scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
            },
            [this, hold](int code, const std::string&) {
                // The buttons are switched on again first, so the screen stays usable whichever
                // popup signInFailed() chooses.
                enableButtons(true);
                signInFailed(code, &kvTitleLayer::TryToGameStart, true);
            });
        return;
    }
}

// Common end of a failed authorization. Code 14 gets the ban popup only when banCase is set, code
// 20 gets the popup about an earlier transfer, and the rest get the service error popup with the
// given continuation. A registration passes banCase false, so its code 14 is shown as an ordinary
// service error. For the two special popups the continuation is not used.
void kvTitleLayer::signInFailed(int code, EndCallback serviceErrorContinuation, bool banCase) {
    hideProgress();
    if (code == 14 && banCase) {
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showXUIDBanPopup), 0.5f);
        return;
    }
    if (code == 20) {
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showErrorPopupAlreadyMigration), 0.5f);
        return;
    }
    // The cast turns a kvTitleLayer method into the base class's selector type, which is valid
    // only because the target passed with it is this layer.
    s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                     static_cast<eng::SEL_CallFunc>(serviceErrorContinuation), nullptr);
}

void kvTitleLayer::showXUIDBanPopup(float) {
    if (kvCommonPopupLayer* popup =
            s_ShowPopup(label("LAB_BAN_USER").c_str(), label("LAB_ZELT_NOTICE").c_str(), this,
                        eng_callfunc_selector(kvTitleLayer::delegate_sendRegisterFailed), nullptr))
        popup->setText(POPUP_LABEL_YES, label("LAB_CLOSE"));
}

void kvTitleLayer::showErrorPopupAlreadyMigration(float) {
    if (kvCommonPopupLayer* popup =
            s_ShowPopup(label("LAB_ERROR_ALREADY_MIGRATION").c_str(), label("LAB_ZELT_NOTICE").c_str(), this,
                        eng_callfunc_selector(kvTitleLayer::closeAlreadyMigration), nullptr))
        popup->setText(POPUP_LABEL_YES, label("LAB_CLOSE"));
}

void kvTitleLayer::closeAlreadyMigration() {
    // The inquiry and the transfer stay reachable.
    enableButtons(true);
    setTouchEnabled(true);
}

// Entry 0 is the account id and entry 1 the character id. Both outputs are written even when the
// result is false, so callers must test the result before using them.
bool kvTitleLayer::readAccountIds(const Json::Value& data, std::string& accountId, std::string& charId) {
    accountId = kvJsonText::toText(kvJsonText::item(data, 0));
    charId = kvJsonText::toText(kvJsonText::item(data, 1));
    return !accountId.empty() && !charId.empty();
}

// Looks up the account that belongs to the payment service's user. False means the request was
// refused and the caller may go on signing in; true means an answer came, also when it held no
// ids. With ids it authorizes and then logs in.
bool kvTitleLayer::checkRegister() {
    tessel::Payment* payment = tessel::Payment::getInstance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    if (!sender->SendGetUniqueIDByKakaoID(payment->uuid()))
        return false;
    std::string accountId, charId;
    if (!readAccountIds(kvNetworkMgr::Instance()->getResponseData(), accountId, charId))
        return true;
    connectOverlay();
    const eng::RefPtr<kvTitleLayer> hold(this);
    // The ids are captured by value because this method returns before the callback may run. They
    // are stored only after authorization succeeds, so a failure leaves the saved account
    // untouched.
    payment->authorize(
        "",
        [this, hold, accountId, charId] {
            hideProgress();
            eng::Settings* store = settings();
            store->setStringForKey("UniqueID", accountId);
            store->setStringForKey("CharID", charId);
            store->setIntegerForKey("MigrationSuccess", 0);
            // Both ids are flushed together before the login is scheduled, so the login finds them
            // in the settings.
            store->flush();
            enableButtons(false);
            titleState = 7;
            setTouchEnabled(false);
            scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
        },
        [this, hold](int code, const std::string&) {
            signInFailed(code, &kvTitleLayer::delegate_sendRegisterFailed, true);
        });
    return true;
}

// Gives touchCallback() the signature a timer needs. The null sender is harmless because
// touchCallback() does not use its argument.
void kvTitleLayer::touchCallbackLater(float) {
    touchCallback(nullptr);
}

// Way back in from the retry popups: the overlay goes up at once and the start follows 0.1 s
// later, passing all checks of touchCallback() again.
void kvTitleLayer::TryToGameStart() {
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.1f);
}

void kvTitleLayer::touchInQuiry(eng::Ref*) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_INQUIRY);
    // The owner is set only if the current popup really is the inquiry popup; with another one, or
    // none, the cast gives null.
    if (auto* popup = dynamic_cast<kvInquiryPopupLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

void kvTitleLayer::touchGoogle(eng::Ref*) {
    showAchievements();
}

void kvTitleLayer::showAgreePopup(float) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_TERMS);
    if (auto* popup = dynamic_cast<kvAgreeTermsLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

void kvTitleLayer::showTermsPopup() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvUserStatus* user = kvUserStatus::Instance();
    // The address and the link kind are stored before the popup opens. The link kind is also what
    // checkPopup() reads when the page closes.
    user->webPageAddress = kvDeploymentConfig::instance()->getTermsPage();
    user->setWebViewToLink(kvWebviewPopupLayer::LINK_TERMS);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_WEB_VIEW);
    if (auto* popup = dynamic_cast<kvWebviewPopupLayer*>(popups->getCurrentPopup()))
        popup->setClosePopupCallBack(this, eng_schedule_selector(kvTitleLayer::checkPopup));
}

// Only stores the consent that touchCallback() asks for; it does not start the game itself.
void kvTitleLayer::cbShowPopupAgree() {
    settings()->setBoolForKey("AGREE_NOTICE_1", true);
    settings()->flush();
}

// Closing the terms page leads back to the agreement popup. If another link kind has been set
// meanwhile, nothing is shown.
void kvTitleLayer::checkPopup(float) {
    if (kvUserStatus::Instance()->getWebViewToLink() == kvWebviewPopupLayer::LINK_TERMS)
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showAgreePopup), 0.1f);
}

void kvTitleLayer::showInquiryPopup() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    tessel::Payment* payment = tessel::Payment::getInstance();
    const std::string appId = payment->appId();
    const std::string uuid = payment->uuid();
    const std::string account = settings()->getStringForKey("UniqueID", "0");
    const kvDeploymentConfig* config = kvDeploymentConfig::instance();
    // Without an account there is no id for the inquiry form, so the player gets a mail to the
    // support address instead.
    if (account == "0") {
        showOpenUrl(("mailto:" + config->getSupportMail()).c_str());
        return;
    }
    // Each value is encoded, so that an id holding "&" or "=" stays one query value.
    kvUserStatus* user = kvUserStatus::Instance();
    user->webPageAddress = config->getHelpDeskBase() +
                           "?action=inquiry_form&app_id=" + kvNetworkSender::EncodeFormValue(appId) +
                           "&x_app_id=" + kvNetworkSender::EncodeFormValue(uuid) +
                           "&x_uid=" + kvNetworkSender::EncodeFormValue(account);
    user->setWebViewToLink(kvWebviewPopupLayer::LINK_INQUIRY);
    kvPopUpMgr::instance()->showPopUp(POPUP_WEB_VIEW);
}

void kvTitleLayer::showTransferPopup() {
    showMigrationInput();
}

// Plays one of the two animations whose end completedAnimationSequenceNamed() waits for. Callers
// set touchEndCallback first, and touch goes off so that the layer takes no second start while it
// runs.
void kvTitleLayer::runTouchAnimation(bool normal) {
    hideProgress();
    enableButtons(true);
    setTouchEnabled(false);
    runAnimation(normal ? "TITLE_TOUCH" : "TITLE_TOUCH_FIRST");
    kvSoundMgr::instance()->playSE(SE_START, false);
}

void kvTitleLayer::PlayGotoHomeSceneAni() {
    touchEndCallback = &kvTitleLayer::goToMyHomeScene;
    runTouchAnimation(true);
}

// Goes straight to the login, without the terms check, lookup or authorization of touchCallback(),
// so it suits only an account that is already signed in.
void kvTitleLayer::ReloginToGoHome() {
    titleState = 7;
    enableButtons(false);
    connectOverlay();
    setTouchEnabled(false);
    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
}

// Leaves the player on the title screen, but does switch touch back on, which the login roads had
// turned off. The buttons are not changed.
void kvTitleLayer::DoNothing() {
    setTouchEnabled(true);
}
