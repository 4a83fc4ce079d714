#include "cards/kvCardSort.h"

#include "data/kvUserCardMgr.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The keys of every order but the handle order, which needs none.
std::array<Key, 5> keysOf(int method, kvUserCardData& c) {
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

// Sorts words by their bits from `from` upwards, least significant digit first. Each pass is
// stable, so words equal in those bits keep their order, which the place in the low bits gives.
void sortByHighBits(std::vector<std::uint64_t>& words, int from, int to) {
    constexpr int kMaxDigit = 11;
    const int span = to - from;
    if (span <= 0)
        return;
    const int passes = (span + kMaxDigit - 1) / kMaxDigit;
    const int digit = (span + passes - 1) / passes;
    const std::uint64_t mask = (std::uint64_t{1} << digit) - 1;
    std::vector<std::uint64_t> spare(words.size());
    std::vector<std::uint32_t> count(static_cast<size_t>(mask) + 2);
    for (int shift = from; shift < to; shift += digit) {
        std::fill(count.begin(), count.end(), 0);
        for (const std::uint64_t w : words)
            ++count[static_cast<size_t>((w >> shift) & mask) + 1];
        // A digit all words share moves nothing.
        if (std::find(count.begin(), count.end(), words.size()) != count.end())
            continue;
        for (size_t d = 1; d < count.size(); ++d)
            count[d] += count[d - 1];
        for (const std::uint64_t w : words)
            spare[count[static_cast<size_t>((w >> shift) & mask)]++] = w;
        words.swap(spare);
    }
}

} // namespace

void GetSortedCardHandle(std::vector<int>& handles, int method) {
    if (method < SORT_BY_ORDER || method > SORT_BY_CARD_TYPE || handles.size() < 2)
        return;
    kvUserCardMgr* mgr = kvUserCardMgr::Instance();
    if (method == SORT_BY_ORDER) {
        // The handle is the whole key; lists mostly come in that order already.
        auto notOwnedFrom = std::stable_partition(handles.begin(), handles.end(),
                                                  [mgr](int h) { return mgr->getCard(h) != nullptr; });
        if (!std::is_sorted(handles.begin(), notOwnedFrom))
            std::stable_sort(handles.begin(), notOwnedFrom);
        return;
    }
    std::vector<std::array<Key, 5>> keys;
    std::vector<int> owned;
    keys.reserve(handles.size());
    owned.reserve(handles.size());
    // Handles not owned go last, in their order; there are seldom any.
    std::vector<int> notOwned;
    std::array<Key, 5> low{}, high{};
    low.fill(~Key{0});
    for (const int h : handles) {
        kvUserCardData* card = mgr->getCard(h);
        if (!card) {
            notOwned.push_back(h);
            continue;
        }
        const std::array<Key, 5> k = keysOf(method, *card);
        for (size_t j = 0; j < k.size(); ++j) {
            low[j] = std::min(low[j], k[j]);
            high[j] = std::max(high[j], k[j]);
        }
        keys.push_back(k);
        owned.push_back(h);
    }
    const size_t n = owned.size();
    size_t out = 0;
    // The keys of a card list span few values each: when every key's span and the card's place fit
    // in one word together, one word per card orders them as the five keys and the place would.
    int shift[5] = {};
    int bits = std::bit_width(n);
    for (int j = 4; j >= 0; --j) {
        shift[j] = bits;
        bits += n == 0 ? 0 : std::bit_width(high[static_cast<size_t>(j)] - low[static_cast<size_t>(j)]);
    }
    if (bits <= 64) {
        std::vector<std::uint64_t> words(n);
        for (size_t i = 0; i < n; ++i) {
            std::uint64_t w = i;
            for (size_t j = 0; j < 5; ++j)
                if (high[j] != low[j]) // a key without spread takes no bits
                    w |= static_cast<std::uint64_t>(keys[i][j] - low[j]) << shift[j];
            words[i] = w;
        }
        // Few cards sort faster by comparison; both give the one order the unique words have.
        if (n < 64)
            std::sort(words.begin(), words.end());
        else
            sortByHighBits(words, shift[4], bits);
        const std::uint64_t place = (std::uint64_t{1} << shift[4]) - 1;
        for (const std::uint64_t w : words)
            handles[out++] = owned[static_cast<size_t>(w & place)];
    } else {
        std::vector<Row> rows(n);
        for (size_t i = 0; i < n; ++i) {
            const std::array<Key, 5>& k = keys[i];
            rows[i] = {{pair(k[0], k[1]), pair(k[2], k[3]), pair(k[4], static_cast<Key>(i))}, owned[i]};
        }
        std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            if (a.words[0] != b.words[0])
                return a.words[0] < b.words[0];
            if (a.words[1] != b.words[1])
                return a.words[1] < b.words[1];
            return a.words[2] < b.words[2];
        });
        for (const Row& row : rows)
            handles[out++] = row.handle;
    }
    for (int h : notOwned)
        handles[out++] = h;
}
