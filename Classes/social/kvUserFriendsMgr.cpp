/*
 * Holds the player's friends and answers how many more fit. The list is filled by the server's
 * answer, where onFriendInfoBegin empties it and onFriendInfoUpdate appends one record per call.
 * Removal goes to the server first and touches the local list only afterwards. CheckMaxFriend
 * compares the list's size with friendCapacity, which is worked out anew from the current hero on
 * each call.
 */
#include "social/kvUserFriendsMgr.h"

#include "data/CHAR_INFO.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"

#include "eng/storage/Settings.h"

#include <algorithm>

kvUserFriendsMgr* kvUserFriendsMgr::Instance() {
    return kvUserStatus::Instance()->GetUserFriendMgr();
}

void kvUserFriendsMgr::Init() {
    m_friends.clear();
    m_ready = true;
}

bool kvUserFriendsMgr::isFriendUser(const std::string& uniqueId) const {
    return std::any_of(m_friends.begin(), m_friends.end(),
                       [&](const std::unique_ptr<GAME_USER_INFO>& f) { return f->uniqueId == uniqueId; });
}

bool kvUserFriendsMgr::removeFriend(const std::string& uniqueId) {
    const std::string own = eng::Settings::getInstance()->getStringForKey("UniqueID", "0");
    try {
        // A refusal and a thrown kvException both end here as false, before the local list is
        // touched.
        if (!kvNetworkSender::Instance()->SendRemoveFriend(own, uniqueId))
            return false;
    } catch (kvException) {
        return false;
    }
    const auto it =
        std::find_if(m_friends.begin(), m_friends.end(),
                     [&](const std::unique_ptr<GAME_USER_INFO>& f) { return f->uniqueId == uniqueId; });
    // An id missing from the local list still counts as removed, since the server has accepted it.
    // Erasing frees the record and moves later friends down one position.
    if (it != m_friends.end())
        m_friends.erase(it);
    return true;
}

int kvUserFriendsMgr::friendCapacity() {
    kvUserStatus* user = kvUserStatus::Instance();
    kvCharStatus* hero = user->GetCurrentChar();
    if (!hero)
        return 0;
    CHAR_INFO character;
    hero->getCharInfo(character);
    USER_INFO info;
    user->getUserInfo(info);
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    int capacity = 0;
    // Levels count from 1 up to and including the hero's own: increases of 20, 2 and 2 give a
    // level 3 hero 24 slots.
    for (int level = 1; level <= character.level; ++level)
        capacity += db->getCharFriendInc(level, info.hero);
    return capacity;
}

void kvUserFriendsMgr::onFriendInfoBegin(int) {
    m_friends.clear();
}

void kvUserFriendsMgr::onFriendInfoUpdate(const FriendInfo* info) {
    if (info)
        m_friends.push_back(std::make_unique<GAME_USER_INFO>(GAME_USER_INFO::fromFriendInfo(*info, 5)));
}

bool CheckMaxFriend(eng::Ref* target, eng::SEL_CallFunc confirm) {
    // A count equal to the capacity is already full. Without a current hero the capacity is 0, so
    // even an empty list shows the popup.
    if (kvUserFriendsMgr::Instance()->getFriendCount() < kvUserFriendsMgr::friendCapacity())
        return false;
    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    s_ShowPopup(db->getUILabelTable("LAB_FRIENDNUM_MAX_DESC").c_str(),
                db->getUILabelTable("LAB_FRIENDNUM_MAX_TITLE").c_str(), target, confirm, nullptr);
    return true;
}
