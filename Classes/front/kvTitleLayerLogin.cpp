/*
 * Logs a known account in and takes the player off the title. network_login runs its requests one
 * after another, then asks for the product list, whose callback either checks the account state
 * and heads home or goes on to the goddess selection. A failed login or account request, whether
 * it returned false or threw kvException, ends in a popup whose button schedules that step again.
 * On the way home, the account state can divert to recovery or removal, and a saved tutorial
 * battle to a resume. The steps share titleState and the settings store, which holds the account
 * ids and the saved stage.
 */
#include "front/kvTitleLayer.h"

#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/Payment.h"
#include "shop/kvIapMgr.h"
#include "world/kvEventMgr.h"

#include "eng/base/Ref.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include <cstdint>

// The login road: a failed step leaves titleState as it was, so a retry resumes after the last
// finished step.

void kvTitleLayer::network_login(float) {
    kvUserStatus* user = kvUserStatus::Instance();
    kvNetworkSender* sender = kvNetworkSender::Instance();
    try {
        kvCharStatus* hero = user->GetCurrentChar();
        // State 8 marks a finished full login. If the character request below fails, the retry
        // finds 8 here, skips fulllogin() and starts with the character.
        if (titleState != 8) {
            if (!user->fulllogin()) {
                showLoginFailPopup(sender->getLastResultCode());
                return;
            }
            titleState = 8;
        }
        // A missing character counts as a failed request and gets the same retry popup.
        if (!hero || !hero->getCharInfoFromNetwork()) {
            showLoginFailPopup(sender->getLastResultCode());
            return;
        }
        titleState = 6;
        USER_INFO info;
        user->getUserInfo(info);
        const auto chosen = static_cast<std::int16_t>(settings()->getIntegerForKey("godessType", 0));
        const auto starter = static_cast<std::int16_t>(info.goddessProvided);
        // Home needs both the goddess stored on this device and the one the server reports. With 3
        // stored but 0 reported, or the reverse, the player goes to the goddess selection and no
        // cards are requested.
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
        // The exception is passed on as a number, so showLoginFailPopup handles it and a result
        // code in the same parameter.
        showLoginFailPopup(e);
    }
}

void kvTitleLayer::showLoginFailPopup(int value) {
    setTouchEnabled(true);
    hideProgress();
    enableButtons(true);
    // Only the network failure value selects the request error text; any other value, 0 included,
    // asks the player to log in again.
    const char* contents =
        value == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    s_ShowPopup(label(contents).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::retry_login), nullptr);
}

void kvTitleLayer::retry_login() {
    enableButtons(false);
    connectOverlay();
    // network_login uses each answer as soon as its request returns, so it holds up its caller.
    // Scheduling it lets the popup's callback finish first.
    scheduleOnce(eng_schedule_selector(kvTitleLayer::network_login), 0.1f);
}

void kvTitleLayer::paymentQueryProductList_HomeLayer() {
    // Popup selectors carry no argument, so this method and the next fix the destination. A retry
    // thus keeps the road it came from.
    queryProducts(true);
}

void kvTitleLayer::paymentQueryProductList_GoddessSelectLayer() {
    queryProducts(false);
}

void kvTitleLayer::queryProducts(bool home) {
    // Both callbacks use the raw this pointer. The captured reference keeps the layer alive until
    // the service has dropped them, even if the scene changes in the meantime.
    const eng::RefPtr<kvTitleLayer> hold(this);
    tessel::Payment::getInstance()->queryProductList(
        [this, hold, home](const tessel::ProductList& list) {
            kvIapMgr* iap = kvIapMgr::Instance();
            // The reset has to come before the loop, so that a repeated query starts from an empty
            // store and does not add to the earlier list.
            iap->ResetZeltStore();
            for (const tessel::Product& product : list.products())
                iap->LoadZeltStoreItem(product);
            if (home) {
                hideProgress();
                // The buttons come on before the account check because CheckAccountState may turn
                // them off again for its popup. In the opposite order that would be undone.
                enableButtons(true);
                if (CheckAccountState())
                    PlayGotoHomeSceneAni();
                return;
            }
            // The goddess road does not check the account state. The continuation is stored before
            // the animation starts, so the animation cannot run with an earlier one.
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
    // Giving up the product list makes the title usable again and leaves titleState alone.
    enableButtons(true);
    setTouchEnabled(true);
}

// Account state.

bool kvTitleLayer::CheckAccountState() {
    // Only state 0 lets the caller go on. States 1 to 4 show a popup whose buttons decide what
    // follows: for state 2, yes starts the recovery and no starts the removal. Any other value
    // stops here with no popup and no change to the buttons.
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
    // The id "0" stands for no account; ClearLocalUserAccount writes the same value.
    const std::string account = settings()->getStringForKey("UniqueID", "0");
    const char* failure = nullptr;
    // A null failure means success. A false return with result code 0 picks the request error text
    // and any other code the login text, while an exception is judged by its own value.
    try {
        if (!sender->SendCancelQuitTheGame(account))
            failure = sender->getLastResultCode() == 0 ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    } catch (kvException e) {
        failure = e == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC";
    }
    // The title is made usable before the outcome is examined, so success and failure both leave
    // it so.
    hideProgress();
    setTouchEnabled(true);
    enableButtons(true);
    if (failure) {
        s_ShowPopup(label(failure).c_str(), label("LAB_NETWORK_FAIL_TITLE").c_str(), this,
                    eng_callfunc_selector(kvTitleLayer::TryToRequestRecoverAccount), nullptr);
        return;
    }
    // The local state is updated by hand, since no new login follows and a later CheckAccountState
    // would still read the old value. The popup then continues home directly.
    kvUserStatus::Instance()->setAccountState(0);
    s_ShowPopup(label("LAB_SECESSION_CANCEL_DESC").c_str(), label("LAB_SECESSION_CANCEL_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::PlayGotoHomeSceneAni), nullptr);
}

void kvTitleLayer::TryToUnregisterAccount() {
    // The buttons are already off: CheckAccountState disabled them for the state 2 popup, and
    // UnregisterAccount does not turn them back on before a retry.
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
    // The server has already accepted the removal, but the local account data goes only when the
    // player answers this popup.
    s_ShowPopup(label("LAB_SECESSION_END_DESC").c_str(), label("LAB_SECESSION_END_TITLE").c_str(), this,
                eng_callfunc_selector(kvTitleLayer::ClearLocalUserAccount), nullptr);
}

void kvTitleLayer::ClearLocalUserAccount() {
    eng::Settings* store = settings();
    // This helper does not flush, so it must run before the flush at the end, which writes its
    // changes together with the keys below.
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
    // The flush is left to the caller. ClearLocalUserAccount and the transfer's success callback
    // both write more keys first and then flush once.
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
    // Without a stored account id the player stays on the title.
    if (!hasAccount())
        return;
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    const int stage = store->getIntegerForKey("SaveBattleStage", 0);
    // A resume is offered only to a character still in the tutorial, with a nonzero saved stage
    // whose file exists. A stage of 12 without its file leads straight home.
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
    // The comparison is strict: 11534335 bytes free is refused and 11534336, which is exactly 11
    // MiB, passes. The alert's yes button returns to this method, so the space is measured again
    // on each try.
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
    // The captions can be changed only if a popup came back. Yes becomes the retry, and no gives
    // the saved battle up.
    if (popup) {
        popup->setText(POPUP_LABEL_YES, label("LAB_RETRY"));
        popup->setText(POPUP_LABEL_NO, label("LAB_NOSAVE_BTN"));
    }
}

void kvTitleLayer::processRestartBattle(float) {
    eng::Settings* store = settings();
    const int stage = store->getIntegerForKey("SaveBattleStage", 0);
    bool loaded = false;
    // An exception counts as a failed load, the same as a false return.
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
    // The reference points at a static counter, so failures add up even if the layer is created
    // again. Failures 1, 2 and 3 bring the offer back; the fourth resets the counter, drops the
    // saved stage and goes home.
    int& attempts = restartAttempts();
    attempts += 1;
    if (attempts > 3) {
        attempts = 0;
        // The stage must be zero before goToMyHomeScene runs, or its test could offer the same
        // battle again.
        store->setIntegerForKey("SaveBattleStage", 0);
        store->flush();
        scheduleOnce(eng_schedule_selector(kvTitleLayer::goToMyHomeSceneLater), 0.5f);
        return;
    }
    scheduleOnce(eng_schedule_selector(kvTitleLayer::showRestartBattlePopup), 0.5f);
}

void kvTitleLayer::cancelRestartBattle() {
    eng::Settings* store = settings();
    // Only the battle is discarded. Unlike clearAccountResumeState, this keeps TutorialStep,
    // because the same account plays on.
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
    store->setIntegerForKey("SaveBattleStage", 0);
    store->flush();
    kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, true, 0.2f, false);
}

void kvTitleLayer::goToBattle(float) {
    kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, false);
}
