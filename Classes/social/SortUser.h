#pragma once

#include "social/GAME_USER_INFO.h"

#include <string>
#include <vector>

// The orders of the friend and helper lists.
enum USER_SORT {
    USER_SORT_ORDER = 1,   // unique id as text, ascending
    USER_SORT_ELEMENT = 2, // lead card's attribute, ascending
    USER_SORT_ATTACK = 3,
    USER_SORT_HP = 4,
    USER_SORT_HEAL = 5,
    USER_SORT_LEVEL = 6, // card level
    USER_SORT_COST = 7,
    USER_SORT_LOGIN = 8, // last login, latest first
    USER_SORT_TYPE = 9,  // lead card's type
};

// Reorders the records by the order; equal keys keep their order. A value outside 1 to 9 leaves
// the list as it is.
void SortUser(std::vector<GAME_USER_INFO*>& users, int order);

bool _compareByOrder(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
bool _compareByAttack(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
bool _compareByHp(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
bool _compareByHeal(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
bool _compareByLevel(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
bool _compareByLoginTime(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
// -1, 0 or 1 by the static card records of the lead cards.
int _compareElement(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
int _compareCost(const GAME_USER_INFO& a, const GAME_USER_INFO& b);
int _compareType(const GAME_USER_INFO& a, const GAME_USER_INFO& b);

// The order before and after, wrapping between 1 and 9.
int previousUserSort(int order);
int nextUserSort(int order);
// The drop-down's label key of an order, "" outside 1 to 9.
const char* userSortMenuKey(int order);
// The name shown for the current order.
std::string userSortName(int order);
// What a row shows for the order: a number for the attack, HP, heal and cost orders, else the card
// level text.
std::string userSortCardInfoText(const GAME_USER_INFO& record, int order);

// The stored choice both lists share: 1 when unset or outside 1 to 9.
int loadFriendSort();
void saveFriendSort(int order);
