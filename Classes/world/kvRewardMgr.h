#pragma once

#include "world/EVENT_REWARD.h"

#include <map>
#include <string>
#include <vector>

// The invite rewards of the login answer: the reward of one invitation (kind and amount) and the
// tiers of the invite event keyed by index. Both stay for the process.
class kvRewardMgr {
public:
    struct INVITE_REWARD {
        std::string image;
        int value = 0;
        int type = 0;
    };

    // Created on first use, ready.
    static kvRewardMgr* Instance();
    virtual ~kvRewardMgr() = default;

    void init();
    // Not ready; the rewards stay.
    void clearAllData() { m_ready = false; }
    bool isReady() const { return m_ready; }

    void addInviteReward(int type, int value);
    INVITE_REWARD getInviteReward() const;
    // Stores the tier under idx with the image of its kind, replacing one stored there.
    void addEventReward(int idx, int person, int type, const std::string& value);
    // Tiers 1 to n, n the number stored but at most 8; a gap is stored as an empty tier and returned.
    std::vector<EVENT_REWARD> getEventReward();
    std::size_t eventRewardCount() const { return m_events.size(); }

    // "REWARD_TYPE_<kind>.png" for the kinds 1 to 6; empty for others.
    static std::string rewardImage(int type);

    // Back to the state at creation (for tests).
    void reset();

private:
    kvRewardMgr() = default;

    bool m_ready = false;
    int m_inviteType = 0;
    int m_inviteValue = 0;
    std::map<int, EVENT_REWARD> m_events;
};
