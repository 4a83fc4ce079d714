/*
 * Plain value record: numbers start at 0 and hero at HEROTYPE_DAZO, so an unfilled record cannot
 * be told from a real Dazo one by that field. Changing one copy leaves others alone.
 */
#pragma once

#include "data/HEROTYPE.h"

#include <string>

// Plain copy of the player summary handed to screens, unmasked.
struct USER_INFO {
    std::string accountId;
    std::string nickName;
    std::string account1;
    int gold = 0;
    int voz = 0;
    int friendPoint = 0;
    int collectedFriendPoint = 0;
    int friendLimit = 0;
    int goddessProvided = 0;
    int cardSlot = 0;
    int maxStamina = 0;
    int stamina = 0;
    int staminaSeconds = 0;
    int account23 = 0;
    int account18 = 0;
    int account24 = 0;
    int continueCount = 0;
    int account29 = 0;
    HEROTYPE hero = HEROTYPE_DAZO;
};
