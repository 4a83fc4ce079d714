#pragma once

#include <vector>

// The nine orders of the card lists, as the header's drop-down offers them.
enum SORT_METHOD {
    SORT_BY_ORDER = 1,
    SORT_BY_ELEMENT = 2,
    SORT_BY_ATTACK = 3,
    SORT_BY_HP = 4,
    SORT_BY_HEAL = 5,
    SORT_BY_LEVEL = 6,
    SORT_BY_COST = 7,
    SORT_BY_RARITY = 8,
    SORT_BY_CARD_TYPE = 9,
};

// Sorts owned-card handles in place by the order, stably; a value outside 1 to 9 leaves them as they
// are. Handles that are not owned go after every owned one, in their previous order.
void GetSortedCardHandle(std::vector<int>& handles, int method);
