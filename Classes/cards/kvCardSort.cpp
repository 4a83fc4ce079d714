#include "cards/kvCardSort.h"

#include "data/kvUserCardMgr.h"

#include <algorithm>
#include <array>

namespace {

// The values an order compares, read once per card; descending keys are stored negated so that
// every key compares ascending.
struct SortKeys {
    int handle;
    bool owned;
    std::array<long long, 5> keys;
};

long long asc(int v) {
    return v;
}
long long desc(int v) {
    return -static_cast<long long>(v);
}

std::array<long long, 5> keysOf(int method, kvUserCardData& c) {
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

} // namespace

void GetSortedCardHandle(std::vector<int>& handles, int method) {
    if (method < SORT_BY_ORDER || method > SORT_BY_CARD_TYPE || handles.size() < 2)
        return;
    kvUserCardMgr* mgr = kvUserCardMgr::Instance();
    std::vector<SortKeys> rows;
    rows.reserve(handles.size());
    for (int h : handles) {
        kvUserCardData* card = mgr->getCard(h);
        SortKeys row{h, card != nullptr, {}};
        if (card)
            row.keys = method == SORT_BY_ORDER ? std::array<long long, 5>{asc(h), 0, 0, 0, 0}
                                               : keysOf(method, *card);
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SortKeys& a, const SortKeys& b) {
        if (a.owned != b.owned)
            return a.owned;
        return a.keys < b.keys;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        handles[i] = rows[i].handle;
}
