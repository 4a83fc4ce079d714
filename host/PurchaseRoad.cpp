/*
 * Drives one purchase and two special receipts through the running game, each step driving the
 * live managers and judging the outcome from their state. The steps run in a fixed order and stop
 * at the first that fails: the product list fills the catalogue that the purchase picks its pack
 * from, and the purchase leaves the submitted order whose receipt is then reported again. The last
 * step compares the file of refused receipts before and after. Waiting is done by running host
 * frames, since callbacks and popups advance with them.
 */
#include "PurchaseRoad.h"

#include "HostActivity.h"
#include "HostInput.h"
#include "HostTessel.h"

#include "data/USER_INFO.h"
#include "data/kvUserStatus.h"
#include "eng/base/Log.h"
#include "eng/base/Ref.h"
#include "eng/storage/FileUtils.h"
#include "framework/kvPopUpMgr.h"
#include "platform/tessel/Payment.h"
#include "platform/tessel/ProductList.h"
#include "shop/kvIapMgr.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPack = 2; // "55 Voz": 50 and a bonus of 5

void say(const std::string& text) {
    eng::Log::emit("purchase", text);
}

// Reads the user info afresh on each call, so the balances logged before and after a purchase are
// separate readings and not a kept copy.
int voz() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info.voz;
}

// The road's own result target: reports the hand-over, then shows the manager's outcome popup.
class RoadResult : public eng::Ref {
public:
    // Counts the call and logs the result before passing control to onBuyResult. The wait in
    // purchase() ends when the count leaves zero, and its final check reads the purchase result
    // once more after this has run.
    void onResult(float) {
        ++calls;
        say("result " + std::to_string(kvIapMgr::Instance()->getPurchaseResult()) + " handed over");
        kvIapMgr::Instance()->onBuyResult(0);
    }
    int calls = 0;
};

// The payment library's requests since a mark, by name only.
std::string requestsSince(size_t mark) {
    const std::vector<std::string>& all = host::HostTessel::instance().requests();
    std::string out;
    for (size_t i = mark; i < all.size(); ++i)
        out += (out.empty() ? "" : ", ") + all[i];
    return out;
}

// An open popup first gets 0.3 s of frames, so it runs on screen before it is removed. With no
// popup open, no time passes.
void closePopup() {
    if (kvPopUpMgr::instance()->isPopup()) {
        HostInput::frames(0.3);
        kvPopUpMgr::instance()->cleanupPopup();
    }
}

// The mask keeps the permission bits alone: a regular file with st_mode 0100600 gives 0600 and
// prints as "0600". The receipt count comes from the manager's memory, not from reading the file.
std::string queueFileState() {
    struct stat st {};
    if (::stat(kvIapMgr::queueFilePath().c_str(), &st) != 0)
        return "no queue file";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 0777));
    return "queue file mode " + std::string(mode) + ", " +
           std::to_string(kvIapMgr::Instance()->receipts().size()) + " receipt(s) kept";
}

// The receipts in the file of refused ones (its lines after the header).
int refusedKept() {
    std::vector<unsigned char> raw;
    if (!eng::FileUtils::getInstance()->getFileData(kvIapMgr::refusedFilePath(), raw))
        return 0;
    int lines = 0;
    for (unsigned char c : raw)
        lines += c == '\n';
    // Three newlines mean a header and two receipts, so the result is 2. An empty file has no
    // header to subtract and gives 0, and a last line without its newline is not counted.
    return lines > 0 ? lines - 1 : 0;
}

} // namespace

bool PurchaseRoad::play() {
    say("purchase road");
    return productList() && purchase() && sameReceiptAgain() && refusedSetAside();
}

bool PurchaseRoad::productList() {
    bool answered = false;
    tessel::Payment::getInstance()->queryProductList(
        [&](const tessel::ProductList& list) {
            kvIapMgr* iap = kvIapMgr::Instance();
            // The store is emptied before the answer is loaded, so the items listed below come
            // from this answer alone.
            iap->ResetZeltStore();
            for (const tessel::Product& p : list.products())
                iap->LoadZeltStoreItem(p);
            answered = true;
        },
        [&](int code, const std::string&) {
            say("product list failed (" + std::to_string(code) + ")");
            answered = true;
        });
    for (int i = 0; i < 60 && !answered; ++i)
        HostInput::frame();
    kvIapMgr* iap = kvIapMgr::Instance();
    for (int i = 0; const tessel::Product* p = iap->getZeltItemAt(i); ++i)
        say("product " + p->identifier() + " \"" + p->name() + "\" " + p->formattedPrice());
    say("catalogue: " + std::to_string(iap->getItemSizeForTableView()) + " rows offered");
    return iap->getZeltItemAt(0) != nullptr;
}

bool PurchaseRoad::purchase() {
    kvIapMgr* iap = kvIapMgr::Instance();
    const kvIapMgr::IAP_ITEM* item = iap->getItem(kPack);
    if (!item) {
        say("no pack " + std::to_string(kPack) + " in the catalogue");
        return false;
    }
    say("buy \"" + item->name + "\" (" + item->price_text + "), Voz " + std::to_string(voz()));
    eng::RefPtr<RoadResult> target(new RoadResult());
    // Gives up the reference held since creation, leaving the RefPtr to keep the target alive
    // while the manager may still call it.
    target->release();
    const size_t mark = host::HostTessel::instance().requests().size();
    iap->BuyVoz_Zelt(kPack, target.get(), eng_schedule_selector(RoadResult::onResult));
    for (int i = 0; i < 180 && target->calls == 0; ++i) {
        // The waiting state is sampled before the frame and compared after it, so the receipt's
        // arrival is logged once, in the frame where waiting ends.
        const bool waiting = iap->isWaitingForReceipt();
        HostInput::frame();
        if (waiting && !iap->isWaitingForReceipt())
            say("receipt reported by the Java side; purchase server answered " +
                std::to_string(kvIapMgr::Instance()->getLastReceiptAnswer()) + "; Voz " +
                std::to_string(voz()));
    }
    say("payment library: " + requestsSince(mark));
    closePopup();
    // Exactly one hand-over is required. A second one during the popup's frames would raise the
    // count to 2 and fail the step.
    return target->calls == 1 && iap->getPurchaseResult() == kvIapMgr::RESULT_SUCCESS;
}

bool PurchaseRoad::sameReceiptAgain() {
    host::HostTessel& tessel = host::HostTessel::instance();
    if (tessel.submitted().empty())
        return false;
    const host::HostSubmittedOrder order = tessel.submitted().back();
    say("the Java side reports the same receipt again");
    host::HostActivity::instance().buySuccess(
        order.productId.c_str(), tessel.receiptFor(order.purchaseId).c_str(), order.purchaseId.c_str());
    // No frame runs between the report and this line, so the answer logged here is the one stored
    // by the time buySuccess returned.
    say("purchase server answered " + std::to_string(kvIapMgr::Instance()->getLastReceiptAnswer()) +
        "; nothing credited, Voz read back: " + std::to_string(voz()));
    HostInput::frames(0.2);
    closePopup();
    return kvIapMgr::Instance()->receipts().empty();
}

bool PurchaseRoad::refusedSetAside() {
    kvIapMgr* iap = kvIapMgr::Instance();
    // The file may already hold receipts, so the step is judged by growth: a count of 3 before
    // must be 4 at the end.
    const int asideBefore = refusedKept();
    say("the Java side reports a receipt for a code the purchase server does not sell");
    host::HostActivity::instance().buySuccess("voz_trial", "trial+receipt/0001==", "TRIAL-0001");
    say("purchase server answered " + std::to_string(kvIapMgr::Instance()->getLastReceiptAnswer()) + "; " +
        queueFileState() + "; " + std::to_string(refusedKept() - asideBefore) + " set aside; Voz " +
        std::to_string(voz()));
    HostInput::frames(0.2);
    closePopup();
    say("login");
    if (!kvUserStatus::Instance()->login()) {
        say("login refused");
        return false;
    }
    say("after the login: " + queueFileState());
    HostInput::frames(0.2);
    // The popup of the refused receipt was closed before the login, so one open now was raised
    // since then and fails the step.
    const bool shown = kvPopUpMgr::instance()->isPopup();
    say(std::string("popup shown to the player: ") + (shown ? "yes" : "no"));
    return iap->receipts().empty() && refusedKept() == asideBefore + 1 && !shown;
}
