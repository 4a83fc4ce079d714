#pragma once

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"
#include "platform/tessel/Order.h"

#include <json/value.h>

#include <deque>
#include <map>
#include <memory>
#include <string>

namespace tessel {
class AgeVerification;
}

// The purchase manager: the Voz catalogue of the login answer, the codes of the packs already
// bought, the VIP pack, the queue of store receipts the Java side reports and the hand-over of a
// purchase's outcome to the screen that asked for it.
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
    ~kvIapMgr() override;

    // Catalogue. LoadStoreItem empties it, then takes the elements in order up to the first bad one;
    // true when every element was taken.
    bool LoadStoreItem(const Json::Value& list);
    bool ResetStore();
    const IAP_ITEM* getItem(int idx) const;
    // The idx of the first entry whose store code equals the code; -1 when none does.
    int getItemFromCode(const std::string& code) const;
    const Catalogue& storeItems() const { return m_items; }

    void setFirstPurchaseCodes(const std::string& codes) { m_firstPurchaseCodes = codes; }
    void setPurchasedCodes(const std::string& codes) { m_purchasedCodes = codes; }
    const std::string& getFirstPurchaseCodes() const { return m_firstPurchaseCodes; }
    const std::string& getPurchasedCodes() const { return m_purchasedCodes; }

    void setVipInfo(const VIP_INFO& info) { m_vip = info; }
    const VIP_INFO& getVipInfo() const { return m_vip; }

    // Outcome of the last purchase (ePURCHASE_RESULT, or whatever code the Java side reported).
    int getPurchaseResult() const { return m_purchaseResult; }
    void setPurchaseResult(int result) { m_purchaseResult = result; }
    // The object and member function called back 0.1 s after an outcome; the manager's own
    // onBuyResult until a caller registers another.
    void setResultTarget(eng::Ref* target, eng::SEL_SCHEDULE selector);
    int getPendingItem() const { return m_pendingItem; }
    void setPendingItem(int idx) { m_pendingItem = idx; }
    const tessel::Order& getCurrentOrder() const { return m_currentOrder; }

    // Receipts of store purchases the Java side completed.
    void AddReceipt(int item, const std::string& code, const std::string& billData,
                    const std::string& billInfo);
    // Sends the queued receipts front first (blocking); stops at the first refused one, which stays
    // queued with those behind it.
    void ProcessReceipt();
    const std::deque<RECEIPT>& receipts() const { return m_receipts; }

    // Hides the progress overlay and calls the result target once, 0.1 s later.
    void CallBuyResult() const;
    void onBuyResult(float);

    // The age check of a purchase: group 0 (age not registered) opens the minors' check, any other
    // group goes on with the order of the pending pack.
    void paymentVerifyAge();
    void onVerifyAge(const tessel::AgeVerification& age);
    void paymentQueryOrder();
    void showNonageCheck();
    void showNonageInput();

private:
    kvIapMgr();
    bool parseIapItem(const Json::Value& element);
    void showConnecting() const;

    Catalogue m_items;
    bool m_storeReady = false;
    eng::Ref* m_resultTarget = nullptr; // not retained
    eng::SEL_SCHEDULE m_resultSelector = nullptr;
    int m_purchaseResult = RESULT_PENDING;
    VIP_INFO m_vip;
    std::string m_firstPurchaseCodes;
    std::string m_purchasedCodes;
    std::deque<RECEIPT> m_receipts;
    tessel::Order m_currentOrder;
    int m_pendingItem = 0;
};
