/*
 * Sends a birth date and minor flag to the payment service behind a progress overlay. start
 * creates the object and calls run; on failure the error popup is given run again as its callback,
 * so the same stored values are resent.
 */
#include "front/AgeRegistration.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvPopUpMgr.h"
#include "platform/kvJavaBridge.h"
#include "platform/tessel/Payment.h"

namespace {

eng::RefPtr<AgeRegistration>& last() {
    static eng::RefPtr<AgeRegistration> kept;
    return kept;
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

AgeRegistration::AgeRegistration(std::string birthDate, bool minor)
    : birthDate_(std::move(birthDate)), minor_(minor) {}

AgeRegistration::~AgeRegistration() {
    birthDate_.assign(birthDate_.size(), '\0');
}

void AgeRegistration::start(const std::string& birthDate, bool minor) {
    auto* registration = new AgeRegistration(birthDate, minor);
    registration->autorelease();
    // The popup gets only a plain pointer, so this reference keeps the object alive once the
    // callbacks are gone. A later start replaces it.
    last() = eng::RefPtr<AgeRegistration>(registration);
    registration->run();
}

void AgeRegistration::run() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    // Both callbacks copy this reference, which keeps the object alive until the service has
    // answered.
    eng::RefPtr<AgeRegistration> self(this);
    tessel::Payment::getInstance()->registerAge(
        birthDate_, minor_,
        [self] {
            hideProgress();
            // Only the age is registered: the purchase that asked is started again by the player.
            kvPopUpMgr::instance()->cleanupPopup();
        },
        [self](int code, const std::string&) {
            hideProgress();
            // The open popup is closed before the error popup is shown; the other order would
            // close the error popup instead.
            kvPopUpMgr::instance()->cleanupPopup();
            s_ZeltErrorPopup(code, label("LAB_NETWORK_FAIL_TITLE"), self.get(),
                             eng_callfunc_selector(AgeRegistration::run), nullptr);
        });
}
