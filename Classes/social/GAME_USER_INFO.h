#pragma once

#include <string>

// A helper or friend player.
struct GAME_USER_INFO {
    std::string uniqueId;
    int rank = 0;
    int cardIndex = 0;
    int cardLevel = 0;
    int skillLevel = 0;
    int hp = 0;
    int attack = 0;
    int heal = 0;
    int helperState = 5; // 4 for an entry of the helper list
    std::string nickName;
    std::string lastLogin;
};
