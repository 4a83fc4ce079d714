#pragma once

#include <map>
#include <vector>

// The recommended deck: the cards that give the most attack for their cost under the maximum deck
// cost, leftover cost spent on a dearer card, the highest leader value first.
class DeckRecommendation {
public:
    struct Card {
        int handle = 0;
        int cost = 0;
        int cardType = 0;
        int rarity = 0;
        int attack = 0;
        int dataIndex = 0;
    };

    // Up to five handles, leader first; empty when no card can be chosen. cards in ascending
    // handle order (equal scores keep it, so the same deck comes out on every run).
    static std::vector<int> choose(const std::vector<Card>& cards, int maxCost, float costWeight,
                                   const std::map<int, int>& leaderValues);
    // attack / (|d| + cost) with d = maxCost / 5 - cost, weighted when negative; a divisor of 0 or
    // less counts as 1 and a score that is not a finite number as 0.
    static float score(const Card& card, int maxCost, float costWeight);

    static constexpr int kDeckSize = 5;
    static constexpr int kMaxCandidateType = 6;
};
