#pragma once

#include <string>

// One friend of the friend list (the helper list's entries have the same fields).
struct FriendInfo {
    std::string accountId;
    std::string nickname;
    short level = 0;
    int cardIndex = 0; // static card row of the leader card
    short cardLevel = 0;
    short skillLevel = 0;
    int hp = 0;
    int attack = 0;
    int heal = 0;
    std::string firstTime;  // "0000-00-00 00:00:00" when unset
    std::string secondTime; // same form
};

// Receives the friend list as it is read.
class kvFriendInfoDelegate {
public:
    virtual ~kvFriendInfoDelegate() = default;
    virtual void onFriendInfoBegin(int count) = 0;
    virtual void onFriendInfoUpdate(const FriendInfo* info) = 0;
    virtual void onFriendInfoEnd() = 0;
};
