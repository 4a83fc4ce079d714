#include "cards/DeckRecommendation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace {

using Card = DeckRecommendation::Card;

Card card(int handle, int cost, int attack, int rarity = 1, int type = 1, int dataIndex = 0) {
    return Card{handle, cost, type, rarity, attack, dataIndex};
}

TEST(Recommendation, Scores) {
    // Maximum 40: a = 8; cost 6 scores attack / 8, cost 12 attack / (12 + 4 * 1.5).
    EXPECT_FLOAT_EQ(DeckRecommendation::score(card(1, 6, 800), 40, 1.5f), 100.0f);
    EXPECT_FLOAT_EQ(DeckRecommendation::score(card(1, 12, 900), 40, 1.5f), 50.0f);
    // A maximum of 0 with a cost-0 card: the divisor counts as 1.
    EXPECT_FLOAT_EQ(DeckRecommendation::score(card(1, 0, 70), 0, 1.5f), 70.0f);
    // A divisor of 0 or less (a negative cost from the data) or one that is no number counts as 1.
    EXPECT_FLOAT_EQ(DeckRecommendation::score(card(1, -5, 90), 0, 1.5f), 90.0f);
    EXPECT_FLOAT_EQ(DeckRecommendation::score(card(1, 12, 90), 40, std::numeric_limits<float>::quiet_NaN()),
                    90.0f);
}

// Decks worked out by hand; maximum 40 (a = 8), weight 1.5 unless a row says otherwise.
TEST(Recommendation, ChosenDecks) {
    const struct {
        const char* what;
        std::vector<Card> cards;
        int max;
        std::map<int, int> leader;
        std::vector<int> deck;
    } rows[] = {
        {"every card too dear", {card(1, 41, 500), card(2, 50, 900)}, 40, {}, {}},
        {"fewer than five fit, no upgrade",
         {card(1, 20, 400), card(2, 15, 300), card(3, 10, 100), card(4, 30, 900)},
         40,
         {},
         // scores: 4 -> 900/63, 2 -> 300/25.5, 1 -> 400/38, 3 -> 100/13; walk: 4 (30), 2 no, 1 no, 3 (40)
         {4, 3}},
        {"types 7 and 8 never chosen",
         {card(1, 1, 900, 1, 7), card(2, 1, 900, 1, 8), card(3, 8, 80, 1, 6)},
         40,
         {},
         {3}},
        {"the upgrade replaces the lowest rarity; equal cost does not",
         {card(1, 4, 400, 2), card(2, 4, 390, 3), card(3, 4, 380, 4), card(4, 4, 370, 5), card(5, 4, 360, 1),
          card(6, 4, 350, 5), card(7, 9, 100, 1)},
         40,
         {},
         // five of cost 4 (sum 20); after the rarity sort the last is 5 (rarity 1); 6 costs the same
         // and stays out, 7 (cost 9, sum 25) takes the last place
         {4, 3, 2, 1, 7}},
        {"an equal-cost candidate alone changes nothing",
         {card(1, 4, 400, 2), card(2, 4, 390, 3), card(3, 4, 380, 4), card(4, 4, 370, 5), card(5, 4, 360, 1),
          card(6, 4, 350, 5)},
         40,
         {},
         {4, 3, 2, 1, 5}},
        {"leader value first, ties keep the rarity order",
         {card(1, 4, 400, 1, 1, 11), card(2, 4, 390, 3, 1, 12), card(3, 4, 380, 2, 1, 13)},
         40,
         {{11, 5}, {13, 5}},
         {3, 1, 2}},
        {"a maximum of 0 with a cost-0 card", {card(1, 0, 10), card(2, 1, 999)}, 0, {}, {1}},
        {"equal scores keep the handle order",
         {card(1, 8, 80), card(2, 8, 80), card(3, 8, 80), card(4, 8, 80), card(5, 8, 80), card(6, 8, 80)},
         40,
         {},
         {1, 2, 3, 4, 5}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(DeckRecommendation::choose(r.cards, r.max, 1.5f, r.leader), r.deck) << r.what;
}

} // namespace
