#include "world/kvBannerMgr.h"

kvBannerMgr* kvBannerMgr::Instance() {
    static kvBannerMgr instance;
    return &instance;
}

bool kvBannerMgr::ParseFromJson(const Json::Value& list) {
    if (!list.isArray())
        return false;
    for (const Json::Value& entry : list)
        m_entries.push_back(entry);
    return true;
}
