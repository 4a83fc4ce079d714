/*
 * Decides whether an owned card can evolve, what that costs and which owned copies would be used
 * up, and reads the stats shown for the result. checkEvolState gives the detailed answer for one
 * handle, while isEvolFilterCard gives a yes or no. Inside a FilterScope the filter answers from a
 * shared cache that is filled on the first question and judged per card kind; outside one it reads
 * the managers anew for each card.
 */
#include "cards/EvolutionRules.h"

#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"

#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Owned = std::vector<std::pair<int, int>>; // (data index, handle)

// Keeps the order of getCardHandles, which decides the copy that checkEvolState picks. Without a
// hero object no card counts as being in a deck.
Owned ownedOutsideDecks(int except) {
    Owned list;
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    kvCharStatus* hero = kvCharStatus::Instance();
    for (int handle : cards->getCardHandles()) {
        if (handle == except || (hero && hero->isDeckCard_Multi(handle)))
            continue;
        list.emplace_back(static_cast<int>(cards->getCard(handle)->getDataIndex()), handle);
    }
    return list;
}

int gold() {
    USER_INFO info;
    kvUserStatus::Instance()->getUserInfo(info);
    return info.gold;
}

// The level setting picks the column: a setting of 30 reads "Lv30". Text that does not start with
// a number becomes 0 through atoi.
int curve(const char* table, int row) {
    const std::string column = "Lv" + std::to_string(ConfigNumber::readInt("EVOL_DEFAULT_LEVEL"));
    return std::atoi(
        kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(table, row, column).c_str());
}

// What the filter finds of one card kind; only the level is the card's own.
struct KindVerdict {
    bool materialsOwned = false; // it evolves, and every material it names is owned outside the decks
    // Stays false when a material is missing, because judgeKind returns before it looks at the
    // gold.
    bool goldShort = false;
    int maxLevel = 0;
};

// What a filter scope reads once.
struct FilterCache {
    // Set once outsideDecks, gold and costValue are filled; judgeKind must not run before that.
    bool counted = false;
    std::unordered_map<int, int> outsideDecks; // data index -> copies
    std::unordered_map<int, KindVerdict> kinds;
    int gold = 0;
    int costValue = 0;
};
// Null outside a scope, which sends isEvolFilterCard down the uncached path. The outermost
// FilterScope owns the object.
FilterCache* g_filter = nullptr;

// Adds up repeated materials first, so that one copy cannot serve two slots. Materials 7, 7 and 9
// need two copies of 7 and one of 9. With a cost value of 10 and a maximum level of 40 the price
// is 10 x 40 x 3 = 1200, so 1199 gold is short and 1200 is enough.
KindVerdict judgeKind(const FilterCache& cache, int dataIndex) {
    const STATIC_CARDINFO info = GetCardInfoByIndex(dataIndex);
    KindVerdict v;
    v.maxLevel = info.maxLevel;
    if (info.evolutionResult == 0)
        return v;
    std::map<int, int> needed;
    int materials = 0;
    for (int m : info.evolutionMaterial)
        if (m != 0) {
            ++materials;
            ++needed[m];
        }
    for (const auto& [index, count] : needed) {
        const auto it = cache.outsideDecks.find(index);
        if (it == cache.outsideDecks.end() || it->second < count)
            return v;
    }
    v.materialsOwned = true;
    v.goldShort = cache.costValue * info.maxLevel * materials > cache.gold;
    return v;
}

// The filter with the scope's readings: the same rule as below, copies counted by kind.
bool cachedFilter(FilterCache& cache, kvUserCardData* card) {
    // Filled by the first card asked about, so opening a scope that is never used reads nothing
    // from the managers.
    if (!cache.counted) {
        kvUserCardMgr* cards = kvUserCardMgr::Instance();
        kvCharStatus* hero = kvCharStatus::Instance();
        cache.outsideDecks.reserve(64);
        for (int handle : cards->getCardHandles())
            if (!hero || !hero->isDeckCard_Multi(handle))
                ++cache.outsideDecks[cards->getCard(handle)->getDataIndex()];
        cache.gold = gold();
        cache.costValue = ConfigNumber::readInt("EVOL_DEFAULT_VALUE");
        cache.counted = true;
    }
    const int dataIndex = card->getDataIndex();
    auto it = cache.kinds.find(dataIndex);
    // Cards of the same kind share one verdict, so the record is read once per kind; the level is
    // compared per card below.
    if (it == cache.kinds.end())
        it = cache.kinds.emplace(dataIndex, judgeKind(cache, dataIndex)).first;
    const KindVerdict& v = it->second;
    return v.materialsOwned && (v.goldShort || card->getLevel() == v.maxLevel);
}

} // namespace

// A nested scope finds the cache already there and leaves it alone, so the readings last until the
// outermost scope ends.
EvolutionRules::FilterScope::FilterScope() : outermost_(g_filter == nullptr) {
    if (outermost_)
        g_filter = new FilterCache();
}

EvolutionRules::FilterScope::~FilterScope() {
    if (outermost_) {
        delete g_filter;
        g_filter = nullptr;
    }
}

// Empty slots add nothing, so a card that names no materials costs 0.
int calcEvolutionCost(int handle) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card)
        return 0;
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    int materials = 0;
    for (int m : info.evolutionMaterial)
        materials += m != 0 ? 1 : 0;
    return ConfigNumber::readInt("EVOL_DEFAULT_VALUE") * info.maxLevel * materials;
}

// Works through the slots in order and takes each chosen copy out of the list before the next slot
// is counted. With two usable copies of 7 and the slots 7 and 7, counts become 2 and 1 and the
// handles differ. When the card cannot evolve, result keeps the value the caller gave it.
void checkEvolState(int handle, EVOL_STATE& state) {
    kvUserCardData* card = kvUserCardMgr::Instance()->getCard(handle);
    if (!card) {
        state.cannotEvolve = true;
        return;
    }
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    if (info.evolutionResult == 0) {
        state.cannotEvolve = true;
        return;
    }
    Owned list = ownedOutsideDecks(handle);
    bool missing = false;
    for (int j = 0; j < 5; ++j) {
        const int m = info.evolutionMaterial[j];
        if (m == 0)
            continue;
        int count = 0;
        auto first = list.end();
        // count goes up for each match, but the test against 0 holds for the first one alone, so
        // first stays on the earliest copy.
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->first == m && count++ == 0)
                first = it;
        state.counts[j] = count;
        if (first == list.end()) {
            state.handles[j] = 0;
            missing = true;
            continue;
        }
        state.handles[j] = first->second;
        list.erase(first);
    }
    // The order sets which obstacle is reported: a missing material hides a lack of gold, and a
    // lack of gold hides a level below the maximum.
    if (missing)
        state.result = 0;
    else if (gold() < calcEvolutionCost(handle))
        state.result = 2;
    else if (card->getLevel() < info.maxLevel)
        state.result = 1;
    else
        state.result = 3;
}

bool isEvolFilterCard(kvUserCardData* card) {
    if (!card)
        return false;
    if (g_filter)
        return cachedFilter(*g_filter, card);
    const STATIC_CARDINFO info = GetCardInfoByIndex(card->getDataIndex());
    if (info.evolutionResult == 0)
        return false;
    // Passes 0 instead of the card's own handle, so the card is not left out of its own materials
    // as it is in checkEvolState.
    Owned list = ownedOutsideDecks(0);
    for (int m : info.evolutionMaterial) {
        if (m == 0)
            continue;
        auto it = list.begin();
        while (it != list.end() && it->first != m)
            ++it;
        if (it == list.end())
            return false;
        list.erase(it);
    }
    const int handle = kvUserCardMgr::Instance()->getCardHandle(card);
    if (calcEvolutionCost(handle) > gold())
        return true;
    return card->getLevel() == info.maxLevel;
}

EvolutionRules::Preview EvolutionRules::preview(int resultIndex) {
    Preview p;
    if (resultIndex == 0)
        return p;
    const STATIC_CARDINFO info = GetCardInfoByIndex(resultIndex);
    p.hp = curve("CardHPTable", info.hpTable);
    p.attack = curve("CardATKTable", info.atkTable);
    p.heal = curve("CardHealTable", info.healTable);
    return p;
}
