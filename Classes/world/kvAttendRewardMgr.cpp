#include "world/kvAttendRewardMgr.h"

kvAttendRewardMgr* kvAttendRewardMgr::Instance() {
    static kvAttendRewardMgr instance;
    return &instance;
}

bool kvAttendRewardMgr::ParseFromJson(const Json::Value& list) {
    m_entries.clear();
    if (!list.isArray())
        return false;
    for (const Json::Value& entry : list)
        m_entries.push_back(entry);
    return true;
}
