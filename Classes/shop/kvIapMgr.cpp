#include "shop/kvIapMgr.h"

kvIapMgr* kvIapMgr::Instance() {
    static kvIapMgr instance;
    return &instance;
}

bool kvIapMgr::LoadStoreItem(const Json::Value& list) {
    m_items.clear();
    if (!list.isArray())
        return false;
    for (const Json::Value& item : list) {
        if (!item.isObject())
            return false;
        m_items.push_back(item);
    }
    return true;
}
