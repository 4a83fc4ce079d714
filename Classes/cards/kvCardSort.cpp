#include "cards/kvCardSort.h"

#include "data/kvUserCardMgr.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Each key as an unsigned word that orders as the key should: ascending keys with the sign bit
// flipped, descending ones inverted as well.
using Key = std::uint32_t;

Key asc(int v) {
    return static_cast<Key>(v) ^ 0x80000000u;
}
Key desc(int v) {
    return ~asc(v);
}

std::array<Key, 5> keysOf(int method, int handle, kvUserCardData& c) {
    if (method == SORT_BY_ORDER)
        return {asc(handle), 0, 0, 0, 0};
    const int element = c.getElement();
    const int rarity = c.getRarity();
    const int index = c.getDataIndex();
    switch (method) {
    case SORT_BY_ELEMENT:
        return {asc(element), desc(rarity), desc(c.getCost()), desc(c.getLevel()), desc(index)};
    case SORT_BY_ATTACK:
        return {desc(c.getAttack()), asc(element), asc(c.getCardType()), desc(rarity), desc(index)};
    case SORT_BY_HP:
        return {desc(c.getHP()), asc(element), asc(c.getCardType()), desc(rarity), desc(index)};
    case SORT_BY_HEAL:
        return {desc(c.getHeal()), asc(element), asc(c.getCardType()), desc(rarity), desc(index)};
    case SORT_BY_LEVEL:
        return {desc(c.getLevel()), desc(index), 0, 0, 0};
    case SORT_BY_COST:
        return {desc(c.getCost()), asc(element), desc(rarity), desc(index), 0};
    case SORT_BY_RARITY:
        return {desc(rarity), asc(element), desc(c.getCost()), asc(c.getCardType()), desc(index)};
    case SORT_BY_CARD_TYPE:
        return {asc(c.getCardType()), asc(element), desc(c.getCost()), desc(index), 0};
    default:
        return {};
    }
}

// The keys of one owned card, read once, packed two to a word; the last word ends with the
// card's place before sorting, so no two rows tie and a plain sort keeps ties in their order.
struct Row {
    std::uint64_t words[3];
    int handle;
};

std::uint64_t pair(Key high, Key low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

} // namespace

void GetSortedCardHandle(std::vector<int>& handles, int method) {
    if (method < SORT_BY_ORDER || method > SORT_BY_CARD_TYPE || handles.size() < 2)
        return;
    kvUserCardMgr* mgr = kvUserCardMgr::Instance();
    std::vector<Row> rows;
    rows.reserve(handles.size());
    // Handles not owned go last, in their order; there are seldom any.
    std::vector<int> notOwned;
    for (size_t i = 0; i < handles.size(); ++i) {
        const int h = handles[i];
        kvUserCardData* card = mgr->getCard(h);
        if (!card) {
            notOwned.push_back(h);
            continue;
        }
        const std::array<Key, 5> k = keysOf(method, h, *card);
        rows.push_back({{pair(k[0], k[1]), pair(k[2], k[3]), pair(k[4], static_cast<Key>(i))}, h});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.words[0] != b.words[0])
            return a.words[0] < b.words[0];
        if (a.words[1] != b.words[1])
            return a.words[1] < b.words[1];
        return a.words[2] < b.words[2];
    });
    size_t out = 0;
    for (const Row& row : rows)
        handles[out++] = row.handle;
    for (int h : notOwned)
        handles[out++] = h;
}
