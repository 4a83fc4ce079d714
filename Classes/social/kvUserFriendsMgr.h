#pragma once

#include "data/kvFriendInfoDelegate.h"

#include <string>
#include <vector>

// The friend list; it receives the friend-list answer.
class kvUserFriendsMgr : public kvFriendInfoDelegate {
public:
    // The manager held by the player state.
    static kvUserFriendsMgr* Instance();

    // On first use empties the friend data and marks the manager ready; later calls do nothing.
    void Init();
    bool isReady() const { return m_ready; }
    bool isFriendUser(const std::string& uniqueId) const;
    const std::vector<FriendInfo>& friends() const { return m_friends; }

    void onFriendInfoBegin(int count) override;
    void onFriendInfoUpdate(const FriendInfo* info) override;
    void onFriendInfoEnd() override {}

private:
    bool m_ready = false;
    std::vector<FriendInfo> m_friends;
};
