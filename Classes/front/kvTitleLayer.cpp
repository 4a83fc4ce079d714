#include "front/kvTitleLayer.h"

#include "front/kvAgreeTermsLayer.h"
#include "front/kvInquiryPopupLayer.h"
#include "front/kvTransferInputLayer.h"
#include "front/kvTransferOutputLayer.h"

#include "data/InstalledVersion.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/Base64.h"
#include "framework/TextUtil.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvDeploymentConfig.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/KeywordFilter.h"
#include "platform/tessel/Payment.h"
#include "shop/kvIapMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvWebviewPopupLayer.h"

#include "eng/node/BitmapLabel.h"
#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include <strings.h>

#include <cstdint>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

eng::Settings* settings() {
    return eng::Settings::getInstance();
}

// The service's answer to a wrong transfer id or password.
constexpr int kWrongTransferCredentials = 7004;

bool hasAccount() {
    return settings()->getStringForKey("UniqueID", "0") != "0";
}

// Keeps the layer alive until a service answer arrives after the scene has gone.
struct Hold {
    explicit Hold(eng::Ref* r) : ref(r) { ref->retain(); }
    Hold(const Hold& o) : ref(o.ref) { ref->retain(); }
    Hold& operator=(const Hold&) = delete;
    ~Hold() { ref->release(); }
    eng::Ref* ref;
};

} // namespace

int& kvTitleLayer::restartAttempts() {
    static int attempts = 0;
    return attempts;
}

kvTitleLayer* kvTitleLayer::create() {
    auto* layer = new kvTitleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTitleLayer::~kvTitleLayer() {
    dropTransferCredentials();
}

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
    if ((sequence == "TITLE_TOUCH" || sequence == "TITLE_TOUCH_FIRST") && touchEndCallback)
        (this->*touchEndCallback)();
}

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
    if (!store->getBoolForKey("AGREE_NOTICE_1", false)) {
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showAgreePopup), 0.1f);
        return;
    }
    tessel::Payment* payment = tessel::Payment::getInstance();
    const Hold hold(this);
    try {
        // After a transfer one touch runs the account lookup; the key is cleared whatever it
        // answered, so a refused or empty lookup leaves the ordinary sign-in to the next touch.
        if (store->getIntegerForKey("MigrationSuccess", 0) == 1) {
            checkRegister();
            store->setIntegerForKey("MigrationSuccess", 0);
            store->flush();
            return;
        }
        if (titleState == 1 && hasAccount() && !nickname.empty() && checkRegister())
            return;
    } catch (kvException e) {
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
        if (hasAccount()) {
            enableButtons(false);
            connectOverlay();
            payment->authorize(
                "",
                [this, hold] {
                    titleState = 7;
                    setTouchEnabled(false);
                    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
                },
                [this, hold](int code, const std::string&) {
                    signInFailed(code, &kvTitleLayer::showRegisterFailPopup, true);
                });
            return;
        }
        titleState = 2;
        [[fallthrough]];
    case 2:
        // The registration road of a device without an account starts here.
        titleState = 3;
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
                enableButtons(true);
                signInFailed(code, &kvTitleLayer::TryToGameStart, true);
            });
        return;
    }
}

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

bool kvTitleLayer::readAccountIds(const Json::Value& data, std::string& accountId, std::string& charId) {
    accountId = kvJsonText::toText(kvJsonText::item(data, 0));
    charId = kvJsonText::toText(kvJsonText::item(data, 1));
    return !accountId.empty() && !charId.empty();
}

bool kvTitleLayer::checkRegister() {
    tessel::Payment* payment = tessel::Payment::getInstance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    if (!sender->SendGetUniqueIDByKakaoID(payment->uuid()))
        return false;
    std::string accountId, charId;
    if (!readAccountIds(kvNetworkMgr::Instance()->getResponseData(), accountId, charId))
        return true;
    connectOverlay();
    const Hold hold(this);
    payment->authorize(
        "",
        [this, hold, accountId, charId] {
            hideProgress();
            eng::Settings* store = settings();
            store->setStringForKey("UniqueID", accountId);
            store->setStringForKey("CharID", charId);
            store->setIntegerForKey("MigrationSuccess", 0);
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

// The registration road.

void kvTitleLayer::queryUserId() {
    const Hold hold(this);
    tessel::Payment::getInstance()->queryXuid(
        [this, hold](const tessel::Xuid& xuid) { keywordAuth(xuid.xuid()); },
        [this, hold](int code, const std::string&) {
            hideProgress();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvTitleLayer::delegate_sendRegisterFailed), nullptr);
        },
        3);
}

void kvTitleLayer::keywordAuth(const std::string& xuid) {
    const Hold hold(this);
    tessel::KeywordFilter::getInstance()->authorize(
        Base64::encode(xuid),
        [this, hold] {
            hideProgress();
            setTouchEnabled(false);
            // The popup opens empty, so what it hands back is what was typed in it.
            nickname.clear();
            kvPopUpMgr* popups = kvPopUpMgr::instance();
            popups->showPopUp(POPUP_NICKNAME);
            popups->setPopupDelegate(POPUP_NICKNAME, POPUP_BTN_CONFIRM, this,
                                     eng_callfunc_selector(kvTitleLayer::delegate_registerUserID));
            popups->setPopupEditTextString(&nickname);
        },
        [this, hold](int, const std::string&) {
            hideProgress();
            scheduleOnce(eng_schedule_selector(kvTitleLayer::showRegisterFailPopupLater), 0.5f);
        });
}

void kvTitleLayer::delegate_registerUserID() {
    const auto first = nickname.find_first_not_of(" \t");
    if (first == std::string::npos) {
        // Refused without a word: a new sign-in brings the popup back.
        nickname.clear();
        setTouchEnabled(true);
        titleState = 2;
        scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.5f);
        return;
    }
    nickname = nickname.substr(first, nickname.find_last_not_of(" \t") - first + 1);
    paymentUpdateKeywordList();
}

void kvTitleLayer::paymentUpdateKeywordList() {
    connectOverlay();
    const Hold hold(this);
    tessel::KeywordFilter* filter = tessel::KeywordFilter::getInstance();
    filter->updateKeywordList(
        [this, hold, filter] {
            filter->filter(nickname, [this, hold](tessel::ResultType v) { nicknameVerdict(v); });
        },
        [this, hold](int code, const std::string&) {
            hideProgress();
            setTouchEnabled(true);
            titleState = 2;
            // Its button retries the update only; the nickname stays.
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvTitleLayer::paymentUpdateKeywordList), nullptr);
        });
}

void kvTitleLayer::nicknameVerdict(int verdict) {
    if (verdict == tessel::kAccepted) {
        enableButtons(false);
        setTouchEnabled(false);
        scheduleOnce(eng_schedule_selector(kvTitleLayer::network_nicknameChange), 0.1f);
        return;
    }
    hideProgress();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::showRestictPopup), 0.5f);
    setTouchEnabled(true);
    titleState = 2;
}

void kvTitleLayer::network_nicknameChange(float) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    bool registered = false;
    std::string accountId, charId;
    try {
        if (sender->SendNicknameChange(tessel::Payment::getInstance()->uuid(), nickname)) {
            // An answer without both ids is unreadable: nothing is stored.
            registered = readAccountIds(kvNetworkMgr::Instance()->getResponseData(), accountId, charId);
        }
    } catch (kvException) {
        registered = false;
    }
    if (!registered) {
        hideProgress();
        nickname.clear();
        enableButtons(true);
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showRegisterFailPopupLater), 0.5f);
        return;
    }
    // Stored before the first login: the account exists from now on.
    eng::Settings* store = settings();
    store->setStringForKey("UniqueID", accountId);
    store->setStringForKey("CharID", charId);
    store->flush();
    isRegistered = true;
    network_loginAfterRegister();
}

void kvTitleLayer::network_loginAfterRegister(float) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    try {
        if (!kvUserStatus::Instance()->login()) {
            firstLoginFailed(sender->getLastResultCode());
            return;
        }
    } catch (kvException e) {
        firstLoginFailed(e);
        return;
    }
    titleState = 11;
    paymentQueryProductList_GoddessSelectLayer();
}

void kvTitleLayer::firstLoginFailed(int value) {
    setTouchEnabled(true);
    hideProgress();
    enableButtons(true);
    // The start button is usable again; a touch goes straight to the first login.
    titleState = 2;
    const char* contents =
        value == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::retry_loginAfterRegister), nullptr);
}

void kvTitleLayer::retry_loginAfterRegister() {
    enableButtons(false);
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_loginAfterRegister), 0.1f);
}

void kvTitleLayer::showRegisterFailPopup() {
    s_ShowPopup(label("LAB_NETWORK_FAIL_DESC").c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::delegate_sendRegisterFailed), nullptr);
}

void kvTitleLayer::showRegisterFailPopupLater(float) {
    showRegisterFailPopup();
}

void kvTitleLayer::showRestictPopup(float) {
    s_ShowPopup(label("LAB_BLOCK_NICKNAME_DESC").c_str(), label("LAB_BLOCK_NICKNAME_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::delegate_restrictUserID), nullptr);
}

void kvTitleLayer::delegate_sendRegisterFailed() {
    titleState = 1;
    isRegistered = false;
    hideProgress();
    enableButtons(true);
    setTouchEnabled(true);
    scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.5f);
}

void kvTitleLayer::delegate_restrictUserID() {
    setTouchEnabled(true);
    titleState = 2;
    scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.5f);
}

void kvTitleLayer::touchCallbackLater(float) {
    touchCallback(nullptr);
}

void kvTitleLayer::TryToGameStart() {
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.1f);
}

void kvTitleLayer::touchInQuiry(eng::Ref*) {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_INQUIRY);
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
    user->webPageAddress = kvDeploymentConfig::instance()->getTermsPage();
    user->setWebViewToLink(kvWebviewPopupLayer::LINK_TERMS);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_WEB_VIEW);
    if (auto* popup = dynamic_cast<kvWebviewPopupLayer*>(popups->getCurrentPopup()))
        popup->setClosePopupCallBack(this, eng_schedule_selector(kvTitleLayer::checkPopup));
}

void kvTitleLayer::cbShowPopupAgree() {
    settings()->setBoolForKey("AGREE_NOTICE_1", true);
    settings()->flush();
}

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

void kvTitleLayer::ReloginToGoHome() {
    titleState = 7;
    enableButtons(false);
    connectOverlay();
    setTouchEnabled(false);
    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
}

void kvTitleLayer::DoNothing() {
    setTouchEnabled(true);
}

// The login road: a failed step leaves titleState as it was, so a retry resumes after the last
// finished step.

void kvTitleLayer::network_login(float) {
    kvUserStatus* user = kvUserStatus::Instance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    try {
        kvCharStatus* hero = user->GetCurrentChar();
        if (titleState != 8) {
            if (!user->fulllogin()) {
                showLoginFailPopup(sender->getLastResultCode());
                return;
            }
            titleState = 8;
        }
        if (!hero || !hero->getCharInfoFromNetwork()) {
            showLoginFailPopup(sender->getLastResultCode());
            return;
        }
        titleState = 6;
        USER_INFO info;
        user->getUserInfo(info);
        const auto chosen = static_cast<std::int16_t>(settings()->getIntegerForKey("godessType", 0));
        const auto starter = static_cast<std::int16_t>(info.goddessProvided);
        if (chosen != 0 && starter != 0) {
            if (!user->initCardFromNetwork()) {
                showLoginFailPopup(sender->getLastResultCode());
                return;
            }
            titleState = 11;
            kvEventMgr::Instance()->setAlarmSpecialEvents();
            paymentQueryProductList_HomeLayer();
        } else {
            paymentQueryProductList_GoddessSelectLayer();
        }
    } catch (kvException e) {
        showLoginFailPopup(e);
    }
}

void kvTitleLayer::showLoginFailPopup(int value) {
    setTouchEnabled(true);
    hideProgress();
    enableButtons(true);
    const char* contents =
        value == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::retry_login), nullptr);
}

void kvTitleLayer::retry_login() {
    enableButtons(false);
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
}

void kvTitleLayer::paymentQueryProductList_HomeLayer() {
    queryProducts(true);
}

void kvTitleLayer::paymentQueryProductList_GoddessSelectLayer() {
    queryProducts(false);
}

void kvTitleLayer::queryProducts(bool home) {
    const Hold hold(this);
    tessel::Payment::getInstance()->queryProductList(
        [this, hold, home](const tessel::ProductList& list) {
            kvIapMgr* iap = kvIapMgr::Instance();
            iap->ResetZeltStore();
            for (const tessel::Product& product : list.products())
                iap->LoadZeltStoreItem(product);
            if (home) {
                hideProgress();
                enableButtons(true);
                if (CheckAccountState())
                    PlayGotoHomeSceneAni();
                return;
            }
            touchEndCallback = &kvTitleLayer::goToGoddessSelect;
            runTouchAnimation(false);
        },
        [this, hold, home](int code, const std::string&) {
            hideProgress();
            s_ZeltErrorPopup(
                code, label("LAB_NETWORK_FAIL_TITLE"), this,
                home ? eng_callfunc_selector(kvTitleLayer::paymentQueryProductList_HomeLayer)
                     : eng_callfunc_selector(kvTitleLayer::paymentQueryProductList_GoddessSelectLayer),
                eng_callfunc_selector(kvTitleLayer::cancelProductList));
        });
}

void kvTitleLayer::cancelProductList() {
    enableButtons(true);
    setTouchEnabled(true);
}

// Account state.

bool kvTitleLayer::CheckAccountState() {
    const int state = kvUserStatus::Instance()->getAccountState();
    struct Row {
        const char* title;
        const char* contents;
        eng::SEL_CallFunc yes;
        eng::SEL_CallFunc no;
    };
    Row row{};
    switch (state) {
    case 0:
        return true;
    case 1:
        row = {"LAB_SECESSION_START_TITLE", "LAB_SECESSION_START_DESC",
               eng_callfunc_selector(kvTitleLayer::ClearLocalUserAccount), nullptr};
        break;
    case 2:
        row = {"LAB_SECESSION_BACK_TITLE", "LAB_SECESSION_BACK_DESC",
               eng_callfunc_selector(kvTitleLayer::TryToRequestRecoverAccount),
               eng_callfunc_selector(kvTitleLayer::TryToUnregisterAccount)};
        break;
    case 3:
        row = {"LAB_SECESSION_END_TITLE", "LAB_SECESSION_END_DESC",
               eng_callfunc_selector(kvTitleLayer::ClearLocalUserAccount), nullptr};
        break;
    case 4:
        row = {"LAB_SANCTION_TITLE", "LAB_SANCTION_DESC", eng_callfunc_selector(kvTitleLayer::DoNothing),
               nullptr};
        break;
    default:
        return false;
    }
    // A sanctioned player keeps the buttons; the others lose them.
    if (state != 4)
        enableButtons(false);
    setTouchEnabled(false);
    s_ShowPopup(label(row.contents).c_str(), label(row.title).c_str(), this, row.yes, row.no);
    return false;
}

void kvTitleLayer::TryToRequestRecoverAccount() {
    enableButtons(false);
    setTouchEnabled(false);
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::RequestRecoverAccount), 0.1f);
}

void kvTitleLayer::RequestRecoverAccount(float) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    const std::string account = settings()->getStringForKey("UniqueID", "0");
    const char* failure = nullptr;
    try {
        if (!sender->SendCancelQuitTheGame(account))
            failure = sender->getLastResultCode() == 0 ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    } catch (kvException e) {
        failure = e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    }
    hideProgress();
    setTouchEnabled(true);
    enableButtons(true);
    if (failure) {
        s_ShowPopup(label(failure).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvTitleLayer::TryToRequestRecoverAccount), nullptr);
        return;
    }
    kvUserStatus::Instance()->setAccountState(0);
    s_ShowPopup(label("LAB_SECESSION_CANCEL_DESC").c_str(), label("LAB_SECESSION_CANCEL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::PlayGotoHomeSceneAni), nullptr);
}

void kvTitleLayer::TryToUnregisterAccount() {
    setTouchEnabled(false);
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::UnregisterAccount), 0.1f);
}

void kvTitleLayer::UnregisterAccount(float) {
    kvNetworkSender* sender = kvNetworkSender::Instance();
    const std::string account = settings()->getStringForKey("UniqueID", "0");
    const char* failure = nullptr;
    try {
        if (!sender->SendUnregister(account))
            failure = sender->getLastResultCode() == 0 ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    } catch (kvException e) {
        failure = e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    }
    hideProgress();
    setTouchEnabled(true);
    if (failure) {
        s_ShowPopup(label(failure).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvTitleLayer::TryToUnregisterAccount), nullptr);
        return;
    }
    s_ShowPopup(label("LAB_SECESSION_END_DESC").c_str(), label("LAB_SECESSION_END_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::ClearLocalUserAccount), nullptr);
}

void kvTitleLayer::ClearLocalUserAccount() {
    eng::Settings* store = settings();
    clearAccountResumeState();
    store->setStringForKey("UniqueID", "0");
    store->setStringForKey("CharID", "0");
    store->setBoolForKey("AGREE_NOTICE_1", false);
    store->setBoolForKey("AGREE_NOTICE_2", false);
    store->setBoolForKey("FIRSTTIME_LOGIN", true);
    store->setStringForKey("LAST_NOTICE_VIEW_TIME", "");
    store->setStringForKey("LAST_ATTEND_REWARD_VIEW_TIME", "");
    store->setBoolForKey("SkipTutorial", false);
    store->flush();
}

void kvTitleLayer::clearAccountResumeState() {
    eng::Settings* store = settings();
    // The next account on this device must not be offered this one's interrupted battle.
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
    store->setIntegerForKey("SaveBattleStage", 0);
    store->setStringForKey("UniqueKeySaveBattleStage", "");
    store->setIntegerForKey("TutorialStep", 0);
}

// Leaving the title.

void kvTitleLayer::goToMyHomeScene() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    eng::Settings* store = settings();
    if (!hasAccount())
        return;
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    const int stage = store->getIntegerForKey("SaveBattleStage", 0);
    if (hero && hero->isTutorial() && stage != 0) {
        getRecoverDirPath();
        if (eng::FileUtils::getInstance()->isFileExist(sAreaInfoFilePath(stage))) {
            showRestartBattlePopup();
            return;
        }
    }
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}

void kvTitleLayer::goToMyHomeSceneLater(float) {
    goToMyHomeScene();
}

void kvTitleLayer::goToGoddessSelect() {
    kvSoundMgr::instance()->playSE(SE_OK, false);
    kvSceneChangeMgr::instance()->changeScene(SCENE_TUTORIAL, kvSceneLoads::intParam(2), true, 0.2f, false);
}

void kvTitleLayer::showRestartBattlePopup(float) {
    s_ShowPopup(label("LAB_BATTLE_RETRY_DESC").c_str(), label("LAB_BATTLE_RETRY_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::confirmRestartBattle),
                eng_callfunc_selector(kvTitleLayer::cancelRestartBattle));
}

void kvTitleLayer::confirmRestartBattle() {
    connectOverlay();
    setTouchEnabled(false);
    if (getFreeDiskspace() > kResumeStorageFloor)
        scheduleOnce(eng_schedule_selector(kvTitleLayer::processRestartBattle), 0.1f);
    else
        scheduleOnce(eng_schedule_selector(kvTitleLayer::showFreeDiskSpaceAlertPopup), 0.1f);
}

void kvTitleLayer::showFreeDiskSpaceAlertPopup(float) {
    hideProgress();
    kvCommonPopupLayer* popup = s_ShowPopup(label("LAB_NOTICE_BATTLESAVE1_DESC").c_str(),
                                            label("LAB_NOTICE_BATTLESAVE1_TITLE").c_str(), this,
                                            eng_callfunc_selector(kvTitleLayer::confirmRestartBattle),
                                            eng_callfunc_selector(kvTitleLayer::cancelRestartBattle));
    if (popup) {
        popup->setText(POPUP_LABEL_YES, label("LAB_RETRY"));
        popup->setText(POPUP_LABEL_NO, label("LAB_NOSAVE_BTN"));
    }
}

void kvTitleLayer::processRestartBattle(float) {
    eng::Settings* store = settings();
    const int stage = store->getIntegerForKey("SaveBattleStage", 0);
    bool loaded = false;
    try {
        loaded = kvUserStatus::Instance()->setCurrentSAreaInfo(store->getStringForKey("UniqueID", "0"),
                                                               store->getStringForKey("CharID", "0"), stage);
    } catch (kvException) {
        loaded = false;
    }
    hideProgress();
    if (loaded) {
        scheduleOnce(eng_schedule_selector(kvTitleLayer::goToBattle), 0.5f);
        return;
    }
    int& attempts = restartAttempts();
    attempts += 1;
    if (attempts > 3) {
        attempts = 0;
        store->setIntegerForKey("SaveBattleStage", 0);
        store->flush();
        scheduleOnce(eng_schedule_selector(kvTitleLayer::goToMyHomeSceneLater), 0.5f);
        return;
    }
    scheduleOnce(eng_schedule_selector(kvTitleLayer::showRestartBattlePopup), 0.5f);
}

void kvTitleLayer::cancelRestartBattle() {
    eng::Settings* store = settings();
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
    store->setIntegerForKey("SaveBattleStage", 0);
    store->flush();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}

void kvTitleLayer::goToBattle(float) {
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
}

// The transfer from another device. The id and password stay in this layer's memory only.

void kvTitleLayer::dropTransferCredentials() {
    transferId.assign(transferId.size(), '\0');
    transferPassword.assign(transferPassword.size(), '\0');
    transferId.clear();
    transferPassword.clear();
}

void kvTitleLayer::showMigrationInput() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_TRANSFER_INPUT);
    if (auto* popup = dynamic_cast<kvTransferInputLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

void kvTitleLayer::pressedTransferInputOK(const std::string& id, const std::string& password) {
    dropTransferCredentials();
    transferId = id;
    transferPassword = password;
    connectOverlay();
    scheduleOnce(eng_schedule_selector(kvTitleLayer::verifyMigrationLater), 0.5f);
}

void kvTitleLayer::verifyMigrationLater(float) {
    paymentVerifyMigrationCode();
}

void kvTitleLayer::paymentVerifyMigrationCode() {
    connectOverlay();
    const Hold hold(this);
    tessel::Payment::getInstance()->verifyMigrationCode(
        transferId, transferPassword,
        [this, hold](const tessel::MigrationCodeVerifyResult& result) {
            hideProgress();
            dropTransferCredentials();
            kvUserStatus::TransferRecord& record = kvUserStatus::Instance()->transferRecord;
            record.migrationToken = result.migrationToken();
            record.sourceUuid = result.sourceUUID();
            record.sourceXuid = result.sourceXUID();
            record.charge = result.balance().charge();
            record.free = result.balance().free();
            record.total = result.balance().total();
            eng::Settings* store = settings();
            store->setStringForKey("UniqueIDTemp", record.sourceXuid);
            store->setStringForKey("CharIDTemp", record.sourceXuid);
            store->setIntegerForKey("VozTemp", record.total);
            store->flush();
            showMigrationOutput();
        },
        [this, hold](int code, const std::string&) {
            hideProgress();
            kvPopUpMgr::instance()->cleanupPopup();
            if (code == kWrongTransferCredentials) {
                // The player types both again; nothing of this attempt is kept.
                dropTransferCredentials();
                showErrorPopupReInputMigration(
                    formatNumberText(kvSqlite3Mgr::sharedInstance()->getZeltErrorTable(code), code));
                return;
            }
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvTitleLayer::paymentVerifyMigrationCode), nullptr);
        });
}

void kvTitleLayer::showErrorPopupReInputMigration(const std::string& text) {
    if (kvCommonPopupLayer* popup =
            s_ShowPopup(text.c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                        eng_callfunc_selector(kvTitleLayer::reopenMigrationInput), nullptr))
        popup->setText(POPUP_LABEL_YES, label("LAB_CLOSE"));
}

void kvTitleLayer::reopenMigrationInput() {
    // The closing popup is still the open one.
    scheduleOnce(eng_schedule_selector(kvTitleLayer::showMigrationInputLater), 0.1f);
}

void kvTitleLayer::showMigrationInputLater(float) {
    showMigrationInput();
}

void kvTitleLayer::showMigrationOutput() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_TRANSFER_OUTPUT);
    if (auto* popup = dynamic_cast<kvTransferOutputLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

void kvTitleLayer::showMigrationCompletion() {
    // Set before the transfer: a player who gives up a failed step still gets the lookup.
    settings()->setIntegerForKey("MigrationSuccess", 1);
    settings()->flush();
    paymentRequestMigration();
}

void kvTitleLayer::paymentRequestMigration() {
    connectOverlay();
    const kvUserStatus::TransferRecord& record = kvUserStatus::Instance()->transferRecord;
    const tessel::MigrationVerifyResult verified(record.migrationToken, record.sourceUuid, record.sourceXuid,
                                                 tessel::Balance(record.charge, record.free, record.total));
    const Hold hold(this);
    tessel::Payment::getInstance()->requestMigration(
        verified,
        [this, hold] {
            eng::Settings* store = settings();
            store->setStringForKey("UniqueID", store->getStringForKey("UniqueIDTemp", "0"));
            store->setStringForKey("CharID", store->getStringForKey("CharIDTemp", "0"));
            clearAccountResumeState();
            store->flush();
            const int voz = store->getIntegerForKey("VozTemp", 0);
            if (voz >= 0)
                kvUserStatus::Instance()->voz() = voz;
            keywordfilterAuthorize();
        },
        [this, hold](int code, const std::string&) {
            hideProgress();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvTitleLayer::paymentRequestMigration), nullptr);
        });
}

void kvTitleLayer::keywordfilterAuthorize() {
    tessel::KeywordFilter* filter = tessel::KeywordFilter::getInstance();
    filter->resetAuthorization();
    const Hold hold(this);
    filter->authorize(
        settings()->getStringForKey("UniqueID", "0"),
        [this, hold] {
            hideProgress();
            if (kvCommonPopupLayer* popup =
                    s_ShowPopup(label("LAB_MIGRATION_SUCCESS").c_str(), label("LAB_OK_BTN").c_str(), this,
                                eng_callfunc_selector(kvTitleLayer::closeMigrationSuccess), nullptr))
                popup->setText(POPUP_LABEL_YES, label("LAB_CLOSE"));
        },
        [this, hold](int code, const std::string&) {
            hideProgress();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvTitleLayer::keywordfilterAuthorize), nullptr);
        });
}

void kvTitleLayer::closeMigrationSuccess() {
    checkPopup(0);
}
