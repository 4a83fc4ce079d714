/*
 * Checks GetSortedCardHandle, which sorts a list of card handles in place by one of nine orders.
 * kChains states each order as a chain of keys, and the expectations are derived from it. CardSort
 * sets up card kinds in the database and owned cards so that each key in turn decides a pair; the
 * free tests compare longer lists with referenceOrder, a plain stable sort over the same chain.
 * The CardsFixture is built from the SQL first, and the owned cards are handed over after it.
 */
#include "cards/kvCardSort.h"

#include "CardsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// Everything a card order can compare.
struct Spec {
    int attr = 2, rank = 3, cost = 5, type = 2, level = 10, attack = 50, hp = 100, heal = 20;
};

// ATTR to TYPE come from the kind's database row, LEVEL to HEAL from the owned card. INDEX is the
// kind's idx and HANDLE the card's handle; neither has a field in Spec.
enum Field { ATTR, RANK, COST, TYPE, LEVEL, ATTACK, HP, HEAL, INDEX, HANDLE };
struct Key {
    Field field;
    bool descending;
};

// The key chains of the nine orders.
const std::map<int, std::vector<Key>> kChains = {
    {1, {{HANDLE, false}}},
    {2, {{ATTR, false}, {RANK, true}, {COST, true}, {LEVEL, true}, {INDEX, true}}},
    {3, {{ATTACK, true}, {ATTR, false}, {TYPE, false}, {RANK, true}, {INDEX, true}}},
    {4, {{HP, true}, {ATTR, false}, {TYPE, false}, {RANK, true}, {INDEX, true}}},
    {5, {{HEAL, true}, {ATTR, false}, {TYPE, false}, {RANK, true}, {INDEX, true}}},
    {6, {{LEVEL, true}, {INDEX, true}}},
    {7, {{COST, true}, {ATTR, false}, {RANK, true}, {INDEX, true}}},
    {8, {{RANK, true}, {ATTR, false}, {COST, true}, {TYPE, false}, {INDEX, true}}},
    {9, {{TYPE, false}, {ATTR, false}, {COST, true}, {INDEX, true}}},
};

// Returns a reference so that buildCards can shift one field by its key. INDEX and HANDLE would
// fall into the default and give heal, so callers sort these two out first.
int& fieldOf(Spec& s, Field f) {
    switch (f) {
    case ATTR:
        return s.attr;
    case RANK:
        return s.rank;
    case COST:
        return s.cost;
    case TYPE:
        return s.type;
    case LEVEL:
        return s.level;
    case ATTACK:
        return s.attack;
    case HP:
        return s.hp;
    default:
        return s.heal;
    }
}

// For every order and every key of its chain, a pair of cards in which only that key (and, for
// static keys, the card kind, ordered against the key) tells them apart. "first" must lead.
struct Pair {
    int order;
    size_t key;
    int first, second; // handles
};

class CardSort : public ::testing::Test {
protected:
    CardSort() : fixture(buildCards()) { CardsFixture::own(cards); }

    std::string buildCards() {
        std::string sql;
        // Both counters are raised before use, so kinds start at 1001 and handles at 101. A kind
        // or card added later has the higher number, which the pairs below rely on.
        int kind = 1000, handle = 100;
        auto addKind = [&](const Spec& s) {
            ++kind;
            sql += "INSERT INTO UserCardData (idx, Attr1, Rank, CardCost, CardType1, MaxCardLevel) VALUES (" +
                   std::to_string(kind) + "," + std::to_string(s.attr) + "," + std::to_string(s.rank) + "," +
                   std::to_string(s.cost) + "," + std::to_string(s.type) + ",99);";
            return kind;
        };
        auto addCard = [&](int k, const Spec& s) {
            // OwnedCard takes hp before attack, the reverse of Spec.
            cards.push_back({++handle, k, s.level, s.hp, s.attack, s.heal});
            return handle;
        };
        for (const auto& [order, chain] : kChains) {
            for (size_t k = 0; k < chain.size(); ++k) {
                Spec lead, follow;
                const Key key = chain[k];
                if (key.field == INDEX || key.field == HANDLE) {
                    // One kind's static values, the leading card of the higher kind (or lower handle).
                    const int low = addKind(lead), high = addKind(lead);
                    // The lower handle must lead here, so the leader is added first. It gets the
                    // higher kind, so sorting upwards by kind would turn the pair round.
                    if (key.field == HANDLE) {
                        const int a = addCard(high, lead), b = addCard(low, lead);
                        pairs.push_back({order, k, a, b});
                    } else {
                        // The higher kind must lead, so the follower is added first and gets the
                        // lower handle; sorting upwards by handle would put it in front.
                        const int b = addCard(low, follow), a = addCard(high, lead);
                        pairs.push_back({order, k, a, b});
                    }
                    continue;
                }
                // The deciding key; every later key (the kind included) points the other way.
                fieldOf(lead, key.field) += key.descending ? 1 : -1;
                // For order 2 and its first key, attr ascending, the leader has attr 1 against 2,
                // while the follower has rank 4, cost 6 and level 11 against 3, 5 and 10. A sort
                // that looked at a later key too early would put the follower first.
                for (size_t later = k + 1; later < chain.size(); ++later) {
                    const Key l = chain[later];
                    if (l.field != INDEX && l.field != HANDLE)
                        fieldOf(follow, l.field) += l.descending ? 1 : -1;
                }
                // INDEX is descending wherever it appears in a chain, so the lower kind given to
                // the leader speaks against it, and so does the higher handle it gets on the next
                // line.
                const int leadKind = addKind(lead), followKind = addKind(follow);
                const int b = addCard(followKind, follow), a = addCard(leadKind, lead);
                pairs.push_back({order, k, a, b});
            }
        }
        // Two copies of one kind, equal in everything.
        const int twin = addKind(Spec{});
        twinA = addCard(twin, Spec{});
        twinB = addCard(twin, Spec{});
        return sql;
    }

    std::vector<OwnedCard> cards;
    std::vector<Pair> pairs;
    int twinA = 0, twinB = 0;
    // Must stay the last member. Its initialiser calls buildCards, which fills cards, pairs and
    // the twins; declared earlier, it would have buildCards push into vectors not yet constructed,
    // and the twins would be set back to 0 afterwards.
    CardsFixture fixture;
};

TEST_F(CardSort, EachKeyOfEachOrderDecidesBeforeTheKeysAfterIt) {
    // One pair for each key of the nine chains: 1 + 5 + 5 + 5 + 5 + 2 + 4 + 5 + 4. A key added to
    // kChains changes this number.
    ASSERT_EQ(pairs.size(), 36u);
    for (const Pair& p : pairs) {
        // Both input orders are tried, since a sort that moved nothing would pass one of them.
        for (const std::vector<int>& input : {std::vector<int>{p.second, p.first}, {p.first, p.second}}) {
            std::vector<int> handles = input;
            GetSortedCardHandle(handles, p.order);
            EXPECT_EQ(handles, (std::vector<int>{p.first, p.second}))
                << "order " << p.order << " key " << p.key;
        }
    }
}

TEST_F(CardSort, TiesKeepTheirOrderAndOtherValuesChangeNothing) {
    for (int order = 1; order <= 9; ++order) {
        // twinA has the lower handle and stands second, so order 1, which compares handles, swaps
        // the two; the other orders see a full tie and must leave them.
        std::vector<int> handles = {twinB, twinA};
        GetSortedCardHandle(handles, order);
        const std::vector<int> expected =
            order == 1 ? std::vector<int>{twinA, twinB} : std::vector<int>{twinB, twinA};
        EXPECT_EQ(handles, expected) << order;

        std::vector<int> none, one = {twinA};
        GetSortedCardHandle(none, order);
        GetSortedCardHandle(one, order);
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(one, std::vector<int>{twinA});
    }
    // The first two stand the wrong way round for order 2, so a number outside 1 to 9 that fell
    // back to that order would show.
    const std::vector<int> mixed = {pairs[3].second, pairs[3].first, twinB, pairs[0].first};
    for (int order : {0, 10, -1}) {
        std::vector<int> handles = mixed;
        GetSortedCardHandle(handles, order);
        EXPECT_EQ(handles, mixed) << order;
    }
}

TEST_F(CardSort, AHandleNotOwnedGoesLastInItsPlace) {
    for (int order = 1; order <= 9; ++order) {
        // The owned handles run from 101 to 174, so 99999 and 88888 belong to no card. They keep
        // their given order even in order 1, where comparing handles would swap them.
        std::vector<int> handles = {99999, twinA, 88888, pairs[0].first};
        GetSortedCardHandle(handles, order);
        ASSERT_EQ(handles.size(), 4u);
        EXPECT_EQ(handles[2], 99999) << order;
        EXPECT_EQ(handles[3], 88888) << order;
    }
}

// The chain's order of the handles by a plain stable sort, the reference for the lists below.
std::vector<int> referenceOrder(std::vector<int> handles, const std::vector<Key>& chain,
                                std::map<int, Spec>& specs, std::map<int, int>& indexOf) {
    // The first key that differs decides. When none does, the comparison is false both ways and
    // stable_sort keeps the two in their previous order.
    std::stable_sort(handles.begin(), handles.end(), [&](int a, int b) {
        for (const Key& key : chain) {
            long long x = 0, y = 0;
            if (key.field == HANDLE)
                x = a, y = b;
            else if (key.field == INDEX)
                x = indexOf[a], y = indexOf[b];
            else
                x = fieldOf(specs[a], key.field), y = fieldOf(specs[b], key.field);
            if (x != y)
                return key.descending ? x > y : x < y;
        }
        return false;
    });
    return handles;
}

// Keys spread over the whole range (the static ones come from the database as any int) do not fit
// together in one word: the order must still be the chain's, ties in their previous order.
TEST(CardSortWide, ExtremeKeysKeepEveryChain) {
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const std::vector<Spec> kinds = {{lo, hi, lo, hi}, {hi, lo, hi, lo}, {0, 0, 0, 0},    {lo, lo, hi, hi},
                                     {hi, hi, lo, lo}, {-1, 1, -1, 1},   {hi, lo, hi, lo}};
    std::string sql;
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Spec& s = kinds[k];
        sql += "INSERT INTO UserCardData (idx, Attr1, Rank, CardCost, CardType1, MaxCardLevel) VALUES (" +
               std::to_string(2000 + k) + "," + std::to_string(s.attr) + "," + std::to_string(s.rank) + "," +
               std::to_string(s.cost) + "," + std::to_string(s.type) + ",99);";
    }
    CardsFixture fixture(sql);
    // The owned values travel as 16-bit numbers.
    const int owned[][4] = {{-32768, 32767, -32768, 32767}, {32767, -32768, 32767, -32768}, {0, 0, 0, 0}};
    std::vector<OwnedCard> cards;
    std::map<int, Spec> specs;
    std::map<int, int> indexOf;
    int handle = 50;
    for (int round = 0; round < 3; ++round)
        for (size_t k = 0; k < kinds.size(); ++k) {
            // Over the three rounds each kind meets each owned row once. Its three copies thus
            // differ in level, attack, hp and heal, but tie fully in orders 7, 8 and 9, whose
            // chains hold no owned value.
            const int* o = owned[(k + static_cast<size_t>(round)) % 3];
            Spec s = kinds[k];
            s.level = o[0], s.attack = o[1], s.hp = o[2], s.heal = o[3];
            cards.push_back({++handle, static_cast<int>(2000 + k), s.level, s.hp, s.attack, s.heal});
            specs[handle] = s;
            indexOf[handle] = static_cast<int>(2000 + k);
        }
    CardsFixture::own(cards);

    std::vector<int> shuffled;
    for (const OwnedCard& c : cards)
        shuffled.push_back(c.handle);
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    for (const auto& [order, chain] : kChains) {
        const std::vector<int> expected = referenceOrder(shuffled, chain, specs, indexOf);
        std::vector<int> handles = shuffled;
        GetSortedCardHandle(handles, order);
        EXPECT_EQ(handles, expected) << "order " << order;
    }
}

// A long list (sorted otherwise than a short one) of few kinds and narrow values, so most cards
// tie on several keys and many on all of them.
TEST(CardSortLong, HundredsOfCardsFollowTheChainWithTiesInTheirOrder) {
    std::string sql;
    std::map<int, Spec> kindSpecs;
    for (int k = 0; k < 6; ++k) {
        const Spec s{1 + k % 3, 1 + k % 2, 3 + k % 4, 1 + k / 3};
        kindSpecs[3000 + k] = s;
        sql += "INSERT INTO UserCardData (idx, Attr1, Rank, CardCost, CardType1, MaxCardLevel) VALUES (" +
               std::to_string(3000 + k) + "," + std::to_string(s.attr) + "," + std::to_string(s.rank) + "," +
               std::to_string(s.cost) + "," + std::to_string(s.type) + ",99);";
    }
    CardsFixture fixture(sql);
    std::vector<OwnedCard> cards;
    std::map<int, Spec> specs;
    std::map<int, int> indexOf;
    unsigned seed = 11;
    auto next = [&seed](int span) {
        // The fixed seed and the defined wrap-around of unsigned numbers give the same list in
        // every run. The result lies between 0 and span - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(span));
    };
    std::vector<int> shuffled;
    for (int i = 0; i < 700; ++i) {
        const int kind = 3000 + next(6), handle = 5000 + next(100000);
        // The maps are keyed by handle, so a handle drawn twice is skipped. The list can thus end
        // below 700, hence the check for more than 600.
        if (specs.count(handle))
            continue;
        Spec s = kindSpecs[kind];
        s.level = 1 + next(3), s.attack = 10 * next(4), s.hp = 100 + next(3), s.heal = next(2);
        cards.push_back({handle, kind, s.level, s.hp, s.attack, s.heal});
        specs[handle] = s;
        indexOf[handle] = kind;
        shuffled.push_back(handle);
    }
    CardsFixture::own(cards);
    ASSERT_GT(shuffled.size(), 600u);
    for (const auto& [order, chain] : kChains) {
        const std::vector<int> expected = referenceOrder(shuffled, chain, specs, indexOf);
        std::vector<int> handles = shuffled;
        GetSortedCardHandle(handles, order);
        EXPECT_EQ(handles, expected) << "order " << order;
    }
}

} // namespace
