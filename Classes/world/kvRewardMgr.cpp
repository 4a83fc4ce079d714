/*
 * Holds one invite reward and a map of event tiers, and derives the image name from the reward
 * type. Values come in through the add methods and go out as copies.
 */
#include "world/kvRewardMgr.h"

#include <algorithm>

kvRewardMgr* kvRewardMgr::Instance() {
    // Allocated once and not deleted, so it stays usable during static destruction.
    static kvRewardMgr* instance = [] {
        auto* created = new kvRewardMgr();
        created->init();
        return created;
    }();
    return instance;
}

void kvRewardMgr::init() {
    clearAllData();
    m_ready = true;
}

void kvRewardMgr::reset() {
    m_inviteType = 0;
    m_inviteValue = 0;
    m_events.clear();
    init();
}

std::string kvRewardMgr::rewardImage(int type) {
    if (type < 1 || type > 6)
        return "";
    return "REWARD_TYPE_" + std::to_string(type) + ".png";
}

void kvRewardMgr::addInviteReward(int type, int value) {
    m_inviteType = type;
    m_inviteValue = value;
}

kvRewardMgr::INVITE_REWARD kvRewardMgr::getInviteReward() const {
    // The image is derived on reading; the initial type 0 gives an empty name.
    return INVITE_REWARD{rewardImage(m_inviteType), m_inviteValue, m_inviteType};
}

void kvRewardMgr::addEventReward(int idx, int person, int type, const std::string& value) {
    m_events[idx] = EVENT_REWARD{rewardImage(type), person, value, type};
}

std::vector<EVENT_REWARD> kvRewardMgr::getEventReward() {
    std::vector<EVENT_REWARD> out;
    // n counts entries and is not the highest index: with 1 and 3 stored, n is 2 and the result is
    // tier 1 and an empty tier.
    const int n = std::min<int>(static_cast<int>(m_events.size()), 8);
    for (int idx = 1; idx <= n; ++idx) {
        // A gap shows as an empty tier but is not stored as one: the count stays what was given.
        const auto it = m_events.find(idx);
        out.push_back(it == m_events.end() ? EVENT_REWARD{} : it->second);
    }
    return out;
}
