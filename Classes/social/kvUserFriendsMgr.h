#pragma once

#include "data/kvFriendInfoDelegate.h"
#include "social/GAME_USER_INFO.h"

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"

#include <memory>
#include <string>
#include <vector>

// The friend list; it receives the friend-list answer. Records are owned one by one, so a
// reference to a record stays valid until that record leaves the list.
class kvUserFriendsMgr : public kvFriendInfoDelegate {
public:
    // The manager held by the player state.
    static kvUserFriendsMgr* Instance();

    // Empties the list; the first call also marks the manager ready.
    void Init();
    bool isReady() const { return m_ready; }

    int getFriendCount() const { return static_cast<int>(m_friends.size()); }
    // The record at position i; the caller keeps 0 <= i < count.
    GAME_USER_INFO* getFriendAt(int i) const { return m_friends[static_cast<std::size_t>(i)].get(); }
    // Byte-for-byte match of the id.
    bool isFriendUser(const std::string& uniqueId) const;
    // Removes the friend on the server, then the first local record with that id. False on any
    // failure (the request's last result tells the kinds apart), the list unchanged.
    bool removeFriend(const std::string& uniqueId);

    // Friend slots of the current hero: the per-level increases summed up to its level.
    static int friendCapacity();

    void onFriendInfoBegin(int count) override;
    void onFriendInfoUpdate(const FriendInfo* info) override;
    void onFriendInfoEnd() override {}

private:
    bool m_ready = false;
    std::vector<std::unique_ptr<GAME_USER_INFO>> m_friends;
};

// True (after showing the full-list popup, whose button calls confirm on target) when the friend
// count has reached the current hero's capacity.
bool CheckMaxFriend(eng::Ref* target, eng::SEL_CallFunc confirm);
