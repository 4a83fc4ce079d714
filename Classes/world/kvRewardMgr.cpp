#include "world/kvRewardMgr.h"

kvRewardMgr* kvRewardMgr::Instance() {
    static kvRewardMgr instance;
    return &instance;
}

void kvRewardMgr::addInviteReward(int invited, int value) {
    m_invited = invited;
    m_inviteValue = value;
}

void kvRewardMgr::addEventReward(int idx, int person, int type, const std::string& value) {
    m_events[idx] = EventReward{person, type, value};
}
