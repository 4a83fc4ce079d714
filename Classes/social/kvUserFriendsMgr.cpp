#include "social/kvUserFriendsMgr.h"

#include "data/kvUserStatus.h"

kvUserFriendsMgr* kvUserFriendsMgr::Instance() {
    return kvUserStatus::Instance()->GetUserFriendMgr();
}

void kvUserFriendsMgr::Init() {
    if (m_ready)
        return;
    m_friends.clear();
    m_ready = true;
}

bool kvUserFriendsMgr::isFriendUser(const std::string& uniqueId) const {
    for (const FriendInfo& f : m_friends)
        if (f.accountId == uniqueId)
            return true;
    return false;
}

void kvUserFriendsMgr::onFriendInfoBegin(int) {
    m_friends.clear();
}

void kvUserFriendsMgr::onFriendInfoUpdate(const FriendInfo* info) {
    if (info)
        m_friends.push_back(*info);
}
