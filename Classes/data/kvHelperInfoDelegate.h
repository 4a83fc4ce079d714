#pragma once

#include "data/kvFriendInfoDelegate.h"

// One candidate helper: the fields of a friend.
struct HelperInfo : FriendInfo {};

// Receives the helper list as it is read.
class kvHelperInfoDelegate {
public:
    virtual ~kvHelperInfoDelegate() = default;
    virtual void onHelperInfoBegin(int count) = 0;
    virtual void onHelperInfoUpdate(const HelperInfo* info) = 0;
    virtual void onHelperInfoEnd() = 0;
};
