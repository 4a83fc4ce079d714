#pragma once

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"
#include "platform/tessel/Order.h"
#include "platform/tessel/Product.h"

#include <json/value.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessel {
class AgeVerification;
}

// The purchase manager: the Voz catalogue of the login answer, the codes of the packs already
// bought, the VIP pack, one purchase road at a time through the payment library, the queue of
// store receipts the Java side reports (kept in a private file until the purchase server accepts
// them) and the hand-over of a purchase's outcome to the screen that asked for it. Voz is credited
// only on the purchase server's word.
class kvIapMgr : public eng::Ref {
public:
    struct IAP_ITEM {
        int idx = 0;
        std::string name;
        int voz = 0;
        int bonus_voz = 0;
        std::string price_text;
        std::string aos_code;
        int product_type = 0;
        int service_type = 0;
        float price = 0.0f;
        std::string aos_zelt_id;
    };

    enum ePRODUCT_TYPE {
        PRODUCT_NORMAL = 1,
        PRODUCT_FIRST_PURCHASE = 2,
        PRODUCT_ONE_TIME = 3,
        PRODUCT_VIP = 4,
    };

    struct VIP_INFO {
        std::string name;
        std::string start;
        std::string end;
    };

    struct RECEIPT {
        int item = -1; // catalogue index; -1 when the store code is not in the catalogue
        std::string code;
        std::string billData;
        std::string billInfo;
        std::string accountId; // the account it was reported under, and is sent under; empty while
                               // it waits for the first login
    };

    enum ePURCHASE_RESULT {
        RESULT_SUCCESS = 1,
        RESULT_PENDING = 2,
        RESULT_CANCELLED = 3,
        RESULT_GUEST = 4,
        RESULT_FAILURE = 5,
    };

    using Catalogue = std::map<int, std::unique_ptr<IAP_ITEM>>;

    static kvIapMgr* Instance();
    // Drops the manager; the next Instance() builds it again from its queue file (a restart, for
    // tests).
    static void DeleteInstance();
    ~kvIapMgr() override;

    // Where the receipt queue is kept: "purchase_queue.dat" in the cache folder.
    static std::string queueFilePath();
    // Where receipts the purchase server refused for good are kept, for a look by hand:
    // "purchase_refused.dat" beside the queue, in the queue's own form.
    static std::string refusedFilePath();
    // How long a submitted purchase waits for its receipt before it ends as failed (the receipt is
    // still credited through the queue when it comes later).
    static constexpr float kReceiptWaitSeconds = 30.0f;

    // Catalogue. LoadStoreItem empties it, then takes the elements in order up to the first bad one;
    // true when every element was taken.
    bool LoadStoreItem(const Json::Value& list);
    bool ResetStore();
    const IAP_ITEM* getItem(int idx) const;
    // By position in idx order.
    const IAP_ITEM* getItemAt(int position) const;
    // The idx of the first entry whose store code equals the code; -1 when none does.
    int getItemFromCode(const std::string& code) const;
    const Catalogue& storeItems() const { return m_items; }

    // Entries of a type offered in the lists (VIP packs only while no VIP period runs); with the
    // flag, only those whose code is not in the bought list.
    int getItemSize(int type, bool onlyUnbought) const;
    const IAP_ITEM* getItemAt(int type, int n, bool onlyUnbought) const;
    // The rows of a Voz list: VIP, first-purchase (until one was bought), one-time, normal packs.
    int getItemSizeForTableView() const;
    const IAP_ITEM* getItemAtForTableView(int row) const;
    void AddPurchasedItem(const std::string& code, int type);
    bool InitStoreItem() const { return m_storeReady; }

    // The payment library's product list, by identifier.
    void ResetZeltStore();
    void LoadZeltStoreItem(const tessel::Product& product);
    const tessel::Product* getZeltItem(const std::string& identifier) const;
    const tessel::Product* getZeltItemAt(int position) const;

    void setFirstPurchaseCodes(const std::string& codes) { m_firstPurchaseCodes = codes; }
    void setPurchasedCodes(const std::string& codes) { m_purchasedCodes = codes; }
    const std::string& getFirstPurchaseCodes() const { return m_firstPurchaseCodes; }
    const std::string& getPurchasedCodes() const { return m_purchasedCodes; }

    void setVipInfo(const VIP_INFO& info) { m_vip = info; }
    const VIP_INFO& getVipInfo() const { return m_vip; }

    // Outcome of the last purchase (ePURCHASE_RESULT).
    int getPurchaseResult() const { return m_purchaseResult; }
    void setPurchaseResult(int result) { m_purchaseResult = result; }
    // A failure the Java side reports: 3 (cancelled) and 4 (guest) as they come, anything else 5.
    void setFailureResult(int javaCode);
    static int failureResult(int javaCode);
    // The object and member function called back 0.1 s after an outcome; the manager's own
    // onBuyResult until a caller registers another. A target that is destroyed is forgotten.
    void setResultTarget(eng::Ref* target, eng::SEL_SCHEDULE selector);
    bool hasResultTarget(const eng::Ref* target) const { return m_resultTarget == target; }
    int getPendingItem() const { return m_pendingItem; }
    void setPendingItem(int idx) { m_pendingItem = idx; }
    const tessel::Order& getCurrentOrder() const { return m_currentOrder; }
    // True from a successful submit until the purchase's receipt, a failure or the wait's end ends
    // the road.
    bool isWaitingForReceipt() const { return m_waitingForReceipt; }

    // The purchase road.
    void BuyVoz_Zelt(int idx, eng::Ref* target, eng::SEL_SCHEDULE selector);
    void paymentVerifyAge();
    void onVerifyAge(const tessel::AgeVerification& age);
    void paymentQueryOrder();
    void paymentSubmit();
    void restoreQueryOrder();
    // Credits the pending pack and hands result 1 over (run when its receipt was accepted).
    void setPurchasedItem();
    void showNonageCheck();
    void showNonageInput();

    // Receipts of store purchases the Java side completed.
    void AddReceipt(int item, const std::string& code, const std::string& billData,
                    const std::string& billInfo);
    // Sends the queued receipts front first (blocking). A receipt the purchase server refuses for
    // good is set aside and the ones behind it go on; one that gets no answer keeps its place, with
    // those behind it, for the next login or shop visit. Receipts reported before any login wait for
    // one. Outcomes are handed over; the running purchase's comes from its own receipt only.
    void ProcessReceipt();
    // The same, quietly: nothing shown but the running purchase's outcome, the overlay left alone.
    void RetryReceipts();
    // A login: the receipts reported before any login are filed under the signed-in account, then
    // the queue is retried quietly.
    void onLogin();
    const std::deque<RECEIPT>& receipts() const { return m_receipts; }
    // The purchase server's result for the last receipt sent; 0 when no answer arrived.
    int getLastReceiptAnswer() const { return m_lastReceiptAnswer; }
    // The player's Voz read back from the game server (short login); false when it failed.
    bool readBalance();

    // Hides the progress overlay and calls the result target once, 0.1 s later.
    void CallBuyResult();
    void onBuyResult(float);

private:
    struct Delivery {
        eng::Ref* target;
        eng::SEL_SCHEDULE selector;
        int result;
        std::int64_t due;
    };
    enum class Step { None, AgeCheck, Order, Caution, Submit, Restore, Receipt, Error };
    // Refused: the purchase server answered no, for good. Unanswered: no answer, or no usable one.
    enum class Verdict { Credited, AlreadyDone, Refused, Unanswered };

    kvIapMgr();
    bool parseIapItem(const Json::Value& element);
    void showConnecting() const;
    void libraryFailed(int code, eng::SEL_CallFunc retry);
    void onOrder(const tessel::Order& order, bool caution);
    void onSubmitted();
    void onRestored();
    void cancelRoad();
    void endRoad();
    void finishRoad(int result);
    void creditItem(const IAP_ITEM& item);
    Verdict send(const RECEIPT& receipt);
    bool isRoadReceipt(const RECEIPT& receipt) const;
    void processQueue(bool quiet);
    void setAside(const RECEIPT& receipt);
    void receiptWaitEnded(float);
    void handOver(eng::Ref* target, eng::SEL_SCHEDULE selector, int result);
    void deliverDue(float);
    void loadQueue();
    void saveQueue() const;
    static void onRefDestroyed(eng::Ref* ref);

    Catalogue m_items;
    std::map<std::string, std::unique_ptr<tessel::Product>> m_zeltItems;
    bool m_storeReady = false;
    eng::Ref* m_resultTarget = nullptr; // not retained; forgotten when it is destroyed
    eng::SEL_SCHEDULE m_resultSelector = nullptr;
    int m_purchaseResult = RESULT_PENDING;
    VIP_INFO m_vip;
    std::string m_firstPurchaseCodes;
    std::string m_purchasedCodes;
    std::deque<RECEIPT> m_receipts;
    tessel::Order m_currentOrder;
    int m_pendingItem = 0;
    int m_lastReceiptAnswer = 0;
    Step m_step = Step::None;
    bool m_waitingForReceipt = false;
    std::string m_waitingCode; // the store code of the running purchase, from its submit on
    bool m_signedIn = false;   // a login has run since the manager was made
    eng::Ref* m_cautionPopup = nullptr;
    std::vector<Delivery> m_deliveries;
};
