#include "world/kvRewardMgr.h"

#include <algorithm>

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

std::vector<EVENT_REWARD> kvRewardMgr::getEventReward() const {
    std::vector<EVENT_REWARD> out;
    const int n = std::min<int>(static_cast<int>(m_events.size()), 8);
    for (int key = 1; key <= n; ++key) {
        EVENT_REWARD r;
        const auto it = m_events.find(key);
        if (it != m_events.end()) {
            r.person = it->second.person;
            r.type = it->second.type;
            r.value = it->second.value;
            r.icon = "REWARD_TYPE_" + std::to_string(r.type) + ".png";
        }
        out.push_back(r);
    }
    return out;
}
