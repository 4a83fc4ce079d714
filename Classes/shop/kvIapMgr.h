#pragma once

#include <json/value.h>

#include <string>
#include <vector>

// The purchase manager's share of the login answers: the Voz catalogue, the codes of the products
// already bought and the VIP pack.
class kvIapMgr {
public:
    struct VIP_INFO {
        std::string name;
        std::string start;
        std::string end;
    };

    static kvIapMgr* Instance();

    // Empties the catalogue and keeps the object entries of the list in order; false when the value
    // is not an array or an entry is not an object (the entries before it stay).
    bool LoadStoreItem(const Json::Value& list);
    const std::vector<Json::Value>& storeItems() const { return m_items; }

    void setFirstPurchaseCodes(const std::string& codes) { m_firstPurchaseCodes = codes; }
    void setPurchasedCodes(const std::string& codes) { m_purchasedCodes = codes; }
    const std::string& getFirstPurchaseCodes() const { return m_firstPurchaseCodes; }
    const std::string& getPurchasedCodes() const { return m_purchasedCodes; }

    void setVipInfo(const VIP_INFO& info) { m_vip = info; }
    const VIP_INFO& getVipInfo() const { return m_vip; }

private:
    kvIapMgr() = default;

    std::vector<Json::Value> m_items;
    std::string m_firstPurchaseCodes;
    std::string m_purchasedCodes;
    VIP_INFO m_vip;
};
