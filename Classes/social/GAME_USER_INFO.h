#pragma once

#include <cstdint>
#include <string>

struct FriendInfo;

// Another player whose lead card can support the party: a friend, or a stranger offered as helper.
struct GAME_USER_INFO {
    std::string uniqueId;
    int rank = 0;
    int cardIndex = 0;
    int cardLevel = 0;
    int skillLevel = 0;
    int hp = 0;
    int attack = 0;
    int heal = 0;
    // 0 friend out of its help window, 1 stranger used today, 2 friend usable again, 3 friend not
    // used yet, 4 stranger offered, 5 friend not judged yet.
    std::uint32_t helperState = 5;
    std::string nickName;
    std::string lastLogin;

    // A record of a friend-list or helper-list row. The later of the row's two dates is the last
    // login; the second date wins a tie, and a zero second date always yields the first.
    static GAME_USER_INFO fromFriendInfo(const FriendInfo& info, std::uint32_t state);
};
