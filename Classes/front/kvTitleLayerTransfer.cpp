/*
 * Moves an account from another device onto this one. The typed id and password are verified
 * first, and the answer waits in transferRecord and in temporary settings keys. Only a successful
 * transfer request copies the temporary ids over the device's own, after which the keyword filter
 * signs in again under the new id. A failed step can be repeated alone from its popup, except that
 * wrong credentials send the player back to the input.
 */
#include "front/kvTitleLayer.h"

#include "front/kvTransferInputLayer.h"
#include "front/kvTransferOutputLayer.h"

#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/TextUtil.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/KeywordFilter.h"
#include "platform/tessel/Payment.h"

#include "eng/base/Ref.h"
#include "eng/storage/Settings.h"

namespace {

// The service's answer to a wrong transfer id or password.
constexpr int kWrongTransferCredentials = 7004;

} // namespace

// The transfer from another device. The id and password stay in this layer's memory only.

void kvTitleLayer::dropTransferCredentials() {
    // The characters are overwritten first because clear() by itself may only reset the length and
    // leave them in the buffer.
    transferId.assign(transferId.size(), '\0');
    transferPassword.assign(transferPassword.size(), '\0');
    transferId.clear();
    transferPassword.clear();
}

void kvTitleLayer::showMigrationInput() {
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    popups->showPopUp(POPUP_TRANSFER_INPUT);
    // The cast gives null if the current popup is of another type, and then no owner is set.
    if (auto* popup = dynamic_cast<kvTransferInputLayer*>(popups->getCurrentPopup()))
        popup->setOwner(this);
}

void kvTitleLayer::pressedTransferInputOK(const std::string& id, const std::string& password) {
    // The members are wiped before the copy, so the arguments must not refer to transferId or
    // transferPassword themselves.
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
    // Repeated here although pressedTransferInputOK has already called it, because the error
    // popup's retry enters at this method.
    connectOverlay();
    const eng::RefPtr<kvTitleLayer> hold(this);
    tessel::Payment::getInstance()->verifyMigrationCode(
        transferId, transferPassword,
        [this, hold](const tessel::MigrationCodeVerifyResult& result) {
            hideProgress();
            // The credentials have done their work; from here on the migration token in the record
            // identifies the transfer.
            dropTransferCredentials();
            kvUserStatus::TransferRecord& record = kvUserStatus::Instance()->transferRecord;
            record.migrationToken = result.migrationToken();
            record.sourceUuid = result.sourceUUID();
            record.sourceXuid = result.sourceXUID();
            record.charge = result.balance().charge();
            record.free = result.balance().free();
            record.total = result.balance().total();
            eng::Settings* store = settings();
            // Both temporary ids take the source user id. They stay apart from UniqueID and
            // CharID, so a player who stops before the transfer keeps the present account.
            store->setStringForKey("UniqueIDTemp", record.sourceXuid);
            store->setStringForKey("CharIDTemp", record.sourceXuid);
            store->setIntegerForKey("VozTemp", record.total);
            store->flush();
            showMigrationOutput();
        },
        [this, hold](int code, const std::string&) {
            hideProgress();
            kvPopUpMgr::instance()->cleanupPopup();
            // Code 7004 wipes the credentials and reopens the input. Any other code keeps them,
            // since the retry popup sends the same pair again.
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
    // Flushed before the request starts, so the mark does not depend on the transfer's callback
    // being reached.
    settings()->flush();
    paymentRequestMigration();
}

void kvTitleLayer::paymentRequestMigration() {
    connectOverlay();
    const kvUserStatus::TransferRecord& record = kvUserStatus::Instance()->transferRecord;
    // The verification result is rebuilt from the stored record, so a retry can repeat the request
    // without the credentials, which are gone by now.
    const tessel::MigrationVerifyResult verified(record.migrationToken, record.sourceUuid, record.sourceXuid,
                                                 tessel::Balance(record.charge, record.free, record.total));
    const eng::RefPtr<kvTitleLayer> hold(this);
    tessel::Payment::getInstance()->requestMigration(
        verified,
        [this, hold] {
            eng::Settings* store = settings();
            // Only success replaces the device's ids; the failure callback leaves them as they
            // were.
            store->setStringForKey("UniqueID", store->getStringForKey("UniqueIDTemp", "0"));
            store->setStringForKey("CharID", store->getStringForKey("CharIDTemp", "0"));
            clearAccountResumeState();
            // The flush follows clearAccountResumeState, which does not flush itself, so the new
            // ids and the cleared resume state are written together.
            store->flush();
            const int voz = store->getIntegerForKey("VozTemp", 0);
            // A negative balance leaves the current one untouched. A total of 0 is still applied,
            // and a missing key also reads as 0.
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
    // The filter may still be signed in for the previous account, so that is reset before it
    // authorizes the id just stored.
    filter->resetAuthorization();
    const eng::RefPtr<kvTitleLayer> hold(this);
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
            // The retry repeats the filter's sign-in only. The transfer has already succeeded and
            // its ids are stored, so it must not be requested again.
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), this,
                             eng_callfunc_selector(kvTitleLayer::keywordfilterAuthorize), nullptr);
        });
}

void kvTitleLayer::closeMigrationSuccess() {
    checkPopup(0);
}
