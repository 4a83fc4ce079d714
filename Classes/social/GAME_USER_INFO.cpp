/*
 * Turns a friend or helper row into a GAME_USER_INFO, copying its fields and choosing one of its
 * two dates as the last login.
 */
#include "social/GAME_USER_INFO.h"

#include "data/kvFriendInfoDelegate.h"
#include "framework/kvDateTime.h"

namespace {

constexpr const char* kZeroDate = "0000-00-00 00:00:00";

// Returns a reference into info, so it is valid only as long as info is; the caller copies it at
// once.
const std::string& lastLoginOf(const FriendInfo& info) {
    if (info.secondTime == kZeroDate)
        return info.firstTime;
    // The second date is known to be real here, so a zero first date loses without being parsed.
    // With two real dates of one day, 10:00 first and 09:00 second, the first is returned.
    if (info.firstTime == kZeroDate)
        return info.secondTime;
    // An unreadable text counts as the start of 1970.
    return kvDateTime(info.firstTime).getTime() > kvDateTime(info.secondTime).getTime() ? info.firstTime
                                                                                        : info.secondTime;
}

} // namespace

GAME_USER_INFO GAME_USER_INFO::fromFriendInfo(const FriendInfo& info, std::uint32_t state) {
    GAME_USER_INFO r;
    r.uniqueId = info.accountId;
    r.nickName = info.nickname;
    r.rank = info.level;
    r.cardIndex = info.cardIndex;
    r.cardLevel = info.cardLevel;
    r.skillLevel = info.skillLevel;
    r.hp = info.hp;
    r.attack = info.attack;
    r.heal = info.heal;
    r.helperState = state;
    r.lastLogin = lastLoginOf(info);
    return r;
}
