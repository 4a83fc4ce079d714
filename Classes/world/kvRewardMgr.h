#pragma once

#include "world/EVENT_REWARD.h"

#include <map>
#include <string>
#include <vector>

// The invite rewards of the login answer: the invite count with its reward, and the tiers of the
// invite event keyed by idx.
class kvRewardMgr {
public:
    struct EventReward {
        int person = 0;
        int type = 0;
        std::string value;
    };

    static kvRewardMgr* Instance();

    // Marks the manager ready; the rewards stay.
    void init() { m_ready = true; }
    bool isReady() const { return m_ready; }
    void addInviteReward(int invited, int value);
    void addEventReward(int idx, int person, int type, const std::string& value);

    int getInvitedCount() const { return m_invited; }
    int getInviteRewardValue() const { return m_inviteValue; }
    const std::map<int, EventReward>& eventRewards() const { return m_events; }
    // The tiers under keys 1 to n, n the number stored but at most 8; a missing key gives an empty one.
    std::vector<EVENT_REWARD> getEventReward() const;

    // Back to the state at creation (for tests).
    void reset() { *this = kvRewardMgr(); }

private:
    kvRewardMgr() = default;

    bool m_ready = false;
    int m_invited = 0;
    int m_inviteValue = 0;
    std::map<int, EventReward> m_events;
};
