#include "world/kvNoticeMgr.h"

kvNoticeMgr* kvNoticeMgr::Instance() {
    static kvNoticeMgr instance;
    return &instance;
}

bool kvNoticeMgr::ParseFromJson(const Json::Value& list) {
    if (!list.isArray())
        return false;
    for (const Json::Value& entry : list)
        m_entries.push_back(entry);
    return true;
}
