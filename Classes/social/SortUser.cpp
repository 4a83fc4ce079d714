/*
 * Sorts user records for the friend and helper lists and supplies what goes with an order: its
 * neighbours, its menu key, its name, the text of a row and the stored choice. An order is a
 * number from 1 to 9 that selects a comparison in SortUser and an entry in kMenuKeys, so the enum,
 * the switch statements and the key table have to change together. Sorting moves pointers and
 * leaves the records untouched. Orders that need static card data look it up by the record's card
 * index.
 */
#include "social/SortUser.h"

#include "data/STATIC_CARDINFO.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "framework/kvDateTime.h"

#include "eng/storage/Settings.h"

#include <algorithm>
#include <map>

namespace {

constexpr const char* kSortKey = "friendSort";
// Indexed by order minus one, so the sequence has to follow USER_SORT: order 8, last login, takes
// the eighth entry, LAB_PLAY_SORT.
constexpr const char* kMenuKeys[] = {"LAB_REG_SORT",  "LAB_ATTRIBUTE_SORT", "LAB_ATTACK_SORT",
                                     "LAB_HP_SORT",   "LAB_HEAL_SORT",      "LAB_LEVEL_SORT",
                                     "LAB_COST_SORT", "LAB_PLAY_SORT",      "LAB_TYPE_SORT"};

// Compares instead of subtracting, since a - b can overflow for values far apart. For example 3
// and 7 give -1, 7 and 3 give 1.
int threeWay(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The static card records of one sort, read once per card index.
class CardRecords {
public:
    // The returned reference stays valid while later lookups add cards, because a std::map doesn't
    // move its existing elements. It ends with this object, which lives for one SortUser call.
    const STATIC_CARDINFO& of(const GAME_USER_INFO& user) {
        auto it = cache_.find(user.cardIndex);
        if (it == cache_.end())
            it = cache_.emplace(user.cardIndex, GetCardInfoByIndex(user.cardIndex)).first;
        return it->second;
    }

private:
    std::map<int, STATIC_CARDINFO> cache_;
};

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

// Ids are compared as text, character by character, so "100" comes before "20".
bool _compareByOrder(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return a.uniqueId < b.uniqueId;
}
bool _compareByAttack(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return a.attack > b.attack;
}
bool _compareByHp(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return a.hp > b.hp;
}
bool _compareByHeal(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return a.heal > b.heal;
}
bool _compareByLevel(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return a.cardLevel > b.cardLevel;
}
bool _compareByLoginTime(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return kvDateTime(a.lastLogin).getTime() > kvDateTime(b.lastLogin).getTime();
}
// A three-way result can't be handed to a standard sort as its predicate: -1 and 1 would both
// count as true. Both card records are looked up again at each call; SortUser goes through
// CardRecords instead.
int _compareElement(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return threeWay(GetCardInfoByIndex(a.cardIndex).attribute, GetCardInfoByIndex(b.cardIndex).attribute);
}
int _compareCost(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return threeWay(GetCardInfoByIndex(a.cardIndex).cost, GetCardInfoByIndex(b.cardIndex).cost);
}
int _compareType(const GAME_USER_INFO& a, const GAME_USER_INFO& b) {
    return threeWay(GetCardInfoByIndex(a.cardIndex).cardType, GetCardInfoByIndex(b.cardIndex).cardType);
}

void SortUser(std::vector<GAME_USER_INFO*>& users, int order) {
    using Less = bool (*)(const GAME_USER_INFO&, const GAME_USER_INFO&);
    // Wraps a comparison of records for a list of pointers. The pointers are dereferenced
    // unchecked, so the list must not hold null.
    auto byRecord = [&](Less less) {
        std::stable_sort(users.begin(), users.end(),
                         [less](const GAME_USER_INFO* a, const GAME_USER_INFO* b) { return less(*a, *b); });
    };
    CardRecords cards;
    // Sorts by a value of the static card record. Costs 12 and 5 in descending order give 1, so 12
    // goes first.
    auto byCard = [&](auto key, bool ascending) {
        std::stable_sort(users.begin(), users.end(), [&](const GAME_USER_INFO* a, const GAME_USER_INFO* b) {
            const int c = threeWay(key(cards.of(*a)), key(cards.of(*b)));
            // Equal keys give c == 0 and false in both directions. A predicate that returned true
            // for them would break the strict ordering std::stable_sort requires.
            return ascending ? c < 0 : c > 0;
        });
    };
    switch (order) {
    case USER_SORT_ORDER:
        byRecord(_compareByOrder);
        break;
    case USER_SORT_ELEMENT:
        byCard([](const STATIC_CARDINFO& c) { return c.attribute; }, true);
        break;
    case USER_SORT_ATTACK:
        byRecord(_compareByAttack);
        break;
    case USER_SORT_HP:
        byRecord(_compareByHp);
        break;
    case USER_SORT_HEAL:
        byRecord(_compareByHeal);
        break;
    case USER_SORT_LEVEL:
        byRecord(_compareByLevel);
        break;
    case USER_SORT_COST:
        byCard([](const STATIC_CARDINFO& c) { return c.cost; }, false);
        break;
    case USER_SORT_LOGIN:
        // Each date is read once, not at every comparison.
        {
            // Filled for the whole list before sorting, so the [] in the comparison finds an
            // existing entry and doesn't insert a zero time.
            std::map<const GAME_USER_INFO*, std::time_t> times;
            for (const GAME_USER_INFO* u : users)
                times[u] = kvDateTime(u->lastLogin).getTime();
            std::stable_sort(
                users.begin(), users.end(),
                [&](const GAME_USER_INFO* a, const GAME_USER_INFO* b) { return times[a] > times[b]; });
        }
        break;
    case USER_SORT_TYPE:
        byCard([](const STATIC_CARDINFO& c) { return c.cardType; }, false);
        break;
    default:
        break;
    }
}

// Order 1 wraps to 9, and so does anything below it; 5 gives 4.
int previousUserSort(int order) {
    return order < 2 ? 9 : order - 1;
}

// Order 9 wraps to 1; 0 also gives 1, the first valid order.
int nextUserSort(int order) {
    return order + 1 > 9 ? 1 : order + 1;
}

const char* userSortMenuKey(int order) {
    return order >= 1 && order <= 9 ? kMenuKeys[order - 1] : "";
}

std::string userSortName(int order) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("Sort_Friend_Info", order, "Name");
}

// Orders without a number of their own, such as attribute or last login, fall back to the card
// level. An unknown order gives an empty text.
std::string userSortCardInfoText(const GAME_USER_INFO& record, int order) {
    switch (order) {
    case USER_SORT_ATTACK:
        return std::to_string(record.attack);
    case USER_SORT_HP:
        return std::to_string(record.hp);
    case USER_SORT_HEAL:
        return std::to_string(record.heal);
    case USER_SORT_COST:
        return std::to_string(GetCardInfoByIndex(record.cardIndex).cost);
    case USER_SORT_ORDER:
    case USER_SORT_ELEMENT:
    case USER_SORT_LEVEL:
    case USER_SORT_LOGIN:
    case USER_SORT_TYPE: {
        // Tests for equality with the card's maximum: level 50 of 50 shows the maximum label, 49
        // of 50 shows 49.
        const bool atMax = record.cardLevel == GetCardInfoByIndex(record.cardIndex).maxLevel;
        return label("LAB_LEVEL_E") + (atMax ? label("LAB_MAX_LEVEL") : std::to_string(record.cardLevel));
    }
    default:
        return "";
    }
}

int loadFriendSort() {
    const int order = eng::Settings::getInstance()->getIntegerForKey(kSortKey, 1);
    // The stored number is checked here because saveFriendSort writes whatever it is given; a
    // stored 12 comes back as 1.
    return order >= 1 && order <= 9 ? order : 1;
}

// Flushes right after the change instead of leaving the new choice to a later flush.
void saveFriendSort(int order) {
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setIntegerForKey(kSortKey, order);
    settings->flush();
}
