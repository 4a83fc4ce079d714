/*
 * Creates an account for a device that has none and logs it in for the first time. The service's
 * steps continue in callbacks that hold the layer, while the nickname and login requests give
 * their result on return. The nickname member is shared along the way: the popup writes into it,
 * the filter checks it and the account request sends it. Failures before the account exists lead
 * back to the start touch or repeat the keyword update; once the ids are stored, only the login is
 * repeated.
 */
#include "front/kvTitleLayer.h"

#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/Base64.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/KeywordFilter.h"
#include "platform/tessel/Payment.h"

#include "eng/base/Ref.h"
#include "eng/storage/Settings.h"

// The registration road.

void kvTitleLayer::queryUserId() {
    // The copies of hold in the callbacks keep the layer alive while the query is pending. On
    // failure the popup's button restarts the road through delegate_sendRegisterFailed.
    const eng::RefPtr<kvTitleLayer> hold(this);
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
    const eng::RefPtr<kvTitleLayer> hold(this);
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
            // The popup receives the address of the member, not a copy, so the layer has to
            // outlive the popup's use of it. delegate_registerUserID then reads the typed text
            // from there.
            popups->setPopupEditTextString(&nickname);
        },
        [this, hold](int, const std::string&) {
            hideProgress();
            // The error code is not used: every sign-in failure shows the same popup, half a
            // second later.
            scheduleOnce(eng_schedule_selector(kvTitleLayer::showRegisterFailPopupLater), 0.5f);
        });
}

void kvTitleLayer::delegate_registerUserID() {
    // No match means the nickname is empty or consists of spaces and tabs only.
    const auto first = nickname.find_first_not_of(" \t");
    if (first == std::string::npos) {
        // Refused without a word: a new sign-in brings the popup back.
        nickname.clear();
        setTouchEnabled(true);
        titleState = 2;
        scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.5f);
        return;
    }
    // Cuts spaces and tabs at both ends and keeps inner ones. For two leading blanks, "Ann" and
    // two trailing blanks, first is 2 and the last match is 4, so 4 - 2 + 1 = 3 characters remain.
    nickname = nickname.substr(first, nickname.find_last_not_of(" \t") - first + 1);
    paymentUpdateKeywordList();
}

void kvTitleLayer::paymentUpdateKeywordList() {
    connectOverlay();
    const eng::RefPtr<kvTitleLayer> hold(this);
    tessel::KeywordFilter* filter = tessel::KeywordFilter::getInstance();
    // The filter runs only from the update's success callback, so the nickname is judged against
    // the updated list.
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
    // On acceptance the progress stays up, because the account request follows at once. Any
    // verdict other than kAccepted counts as a refusal.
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
        // The response is read only after a successful send, as it belongs to the request just
        // made.
        if (sender->SendNicknameChange(tessel::Payment::getInstance()->uuid(), nickname)) {
            // An answer without both ids is unreadable: nothing is stored.
            registered = readAccountIds(kvNetworkMgr::Instance()->getResponseData(), accountId, charId);
        }
    } catch (kvException) {
        registered = false;
    }
    // A refused request, an answer lacking an id and an exception all arrive here, before anything
    // has been written to the settings.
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
        // A retry enters at this method and not at the nickname request, so the account is not
        // created a second time.
        if (!kvUserStatus::Instance()->login()) {
            firstLoginFailed(sender->getLastResultCode());
            return;
        }
    } catch (kvException e) {
        firstLoginFailed(e);
        return;
    }
    // A new account goes to the goddess selection without the goddess test that network_login
    // makes.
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
    // Restarts from state 1, whereas a refused nickname restarts from state 2. Both repeat the
    // start touch themselves after half a second.
    titleState = 1;
    isRegistered = false;
    hideProgress();
    enableButtons(true);
    setTouchEnabled(true);
    scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.5f);
}

void kvTitleLayer::delegate_restrictUserID() {
    // The refused nickname may stay in the member, since keywordAuth clears it before the popup
    // opens again.
    setTouchEnabled(true);
    titleState = 2;
    scheduleOnce(eng_schedule_selector(kvTitleLayer::touchCallbackLater), 0.5f);
}
