#include "cards/kvCardSort.h"

#include "data/kvUserCardMgr.h"

#include <algorithm>

namespace {

using Card = kvUserCardData;

// One key of a chain: below 0 when a goes first, above 0 when b does, 0 when they tie on it.
int ascending(int a, int b) {
    return (a > b) - (a < b);
}
int descending(int a, int b) {
    return ascending(b, a);
}

Card& card(int handle) {
    return *kvUserCardMgr::Instance()->getCard(handle);
}

// Each order is a chain of keys: the first key on which the two cards differ decides, the next only
// on a tie; equal on every key, they compare equal. The values are read through the card's getters.
bool _compareByOrder(int left, int right) {
    return left < right;
}

bool _compareByElement(int left, int right) {
    Card &a = card(left), &b = card(right);
    int c = ascending(a.getElement(), b.getElement());
    c = c ? c : descending(a.getRarity(), b.getRarity());
    c = c ? c : descending(a.getCost(), b.getCost());
    c = c ? c : descending(a.getLevel(), b.getLevel());
    c = c ? c : descending(a.getDataIndex(), b.getDataIndex());
    return c < 0;
}

// Attack, HP and heal: the value descending, then attribute, card type, rarity and data index.
int afterValue(Card& a, Card& b, int c) {
    c = c ? c : ascending(a.getElement(), b.getElement());
    c = c ? c : ascending(a.getCardType(), b.getCardType());
    c = c ? c : descending(a.getRarity(), b.getRarity());
    c = c ? c : descending(a.getDataIndex(), b.getDataIndex());
    return c;
}

bool _compareByAttack(int left, int right) {
    Card &a = card(left), &b = card(right);
    return afterValue(a, b, descending(a.getAttack(), b.getAttack())) < 0;
}

bool _compareByHp(int left, int right) {
    Card &a = card(left), &b = card(right);
    return afterValue(a, b, descending(a.getHP(), b.getHP())) < 0;
}

bool _compareByHeal(int left, int right) {
    Card &a = card(left), &b = card(right);
    return afterValue(a, b, descending(a.getHeal(), b.getHeal())) < 0;
}

bool _compareByLevel(int left, int right) {
    Card &a = card(left), &b = card(right);
    int c = descending(a.getLevel(), b.getLevel());
    c = c ? c : descending(a.getDataIndex(), b.getDataIndex());
    return c < 0;
}

bool _compareByCost(int left, int right) {
    Card &a = card(left), &b = card(right);
    int c = descending(a.getCost(), b.getCost());
    c = c ? c : ascending(a.getElement(), b.getElement());
    c = c ? c : descending(a.getRarity(), b.getRarity());
    c = c ? c : descending(a.getDataIndex(), b.getDataIndex());
    return c < 0;
}

bool _compareByRarity(int left, int right) {
    Card &a = card(left), &b = card(right);
    int c = descending(a.getRarity(), b.getRarity());
    c = c ? c : ascending(a.getElement(), b.getElement());
    c = c ? c : descending(a.getCost(), b.getCost());
    c = c ? c : ascending(a.getCardType(), b.getCardType());
    c = c ? c : descending(a.getDataIndex(), b.getDataIndex());
    return c < 0;
}

bool _compareByCardType(int left, int right) {
    Card &a = card(left), &b = card(right);
    int c = ascending(a.getCardType(), b.getCardType());
    c = c ? c : ascending(a.getElement(), b.getElement());
    c = c ? c : descending(a.getCost(), b.getCost());
    c = c ? c : descending(a.getDataIndex(), b.getDataIndex());
    return c < 0;
}

using Compare = bool (*)(int, int);
constexpr Compare kOrders[] = {_compareByOrder, _compareByElement, _compareByAttack,
                               _compareByHp,    _compareByHeal,    _compareByLevel,
                               _compareByCost,  _compareByRarity,  _compareByCardType};

} // namespace

void GetSortedCardHandle(std::vector<int>& handles, int method) {
    if (method < SORT_BY_ORDER || method > SORT_BY_CARD_TYPE)
        return;
    // Handles not owned go last, in their order; there are seldom any.
    kvUserCardMgr* mgr = kvUserCardMgr::Instance();
    const auto owned = std::stable_partition(handles.begin(), handles.end(),
                                             [mgr](int h) { return mgr->getCard(h) != nullptr; });
    std::stable_sort(handles.begin(), owned, kOrders[method - 1]);
}
