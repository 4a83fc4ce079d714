/*
 * Rates cards by attack against a weighted cost, fills a deck greedily under the cost cap and
 * tries to spend the remainder on the last slot. choose works on pointers into the caller's cards
 * and copies out the handles at the end.
 */
#include "cards/DeckRecommendation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

float DeckRecommendation::score(const Card& card, int maxCost, float costWeight) {
    const float a = static_cast<float>(maxCost) / 5.0f;
    float d = a - static_cast<float>(card.cost);
    if (d < 0.0f)
        d *= costWeight;
    // For a cost from 0 to maxCost / 5 the divisor is maxCost / 5 itself, so cheap cards compete
    // on attack alone. With maxCost 100 and costWeight 2, cost 10 gives 10 + 10 = 20, but cost 30
    // gives 20 + 30 = 50.
    float divisor = std::fabs(d) + static_cast<float>(card.cost);
    if (!(divisor > 0.0f))
        divisor = 1.0f;
    const float s = static_cast<float>(card.attack) / divisor;
    // A NaN would break the strict weak ordering that the sort in choose needs.
    return std::isfinite(s) ? s : 0.0f;
}

std::vector<int> DeckRecommendation::choose(const std::vector<Card>& cards, int maxCost, float costWeight,
                                            const std::map<int, int>& leaderValues) {
    std::vector<std::pair<const Card*, float>> candidates;
    candidates.reserve(cards.size());
    for (const Card& card : cards)
        if (card.cardType <= kMaxCandidateType)
            candidates.emplace_back(&card, score(card, maxCost, costWeight));
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& x, const auto& y) { return x.second > y.second; });

    std::vector<const Card*> chosen;
    int costSum = 0;
    std::size_t next = 0;
    for (; next < candidates.size() && chosen.size() < kDeckSize; ++next) {
        const Card* card = candidates[next].first;
        // A card that does not fit is skipped, not the end of the walk, so a cheaper one further
        // down can still get in.
        if (static_cast<long long>(costSum) + card->cost <= maxCost) {
            chosen.push_back(card);
            costSum += card->cost;
        }
    }
    if (chosen.empty())
        return {};

    std::stable_sort(chosen.begin(), chosen.end(),
                     [](const Card* x, const Card* y) { return x->rarity > y->rarity; });

    // Leftover cost buys a dearer card in place of the last one, only after a walk that stopped
    // at five cards with candidates left.
    if (costSum < maxCost && chosen.size() == kDeckSize) {
        // Resumes where the walk stopped. The rarity sort has put the least rare card last, and
        // that slot is the one given up. With maxCost 100, costSum 90 and a last card of 10, a
        // cost of 20 fits and 21 does not.
        for (; next < candidates.size(); ++next) {
            const Card* candidate = candidates[next].first;
            const Card*& last = chosen.back();
            if (candidate->cost > last->cost &&
                static_cast<long long>(costSum) - last->cost + candidate->cost <= maxCost) {
                costSum += candidate->cost - last->cost;
                last = candidate;
            }
        }
    }

    auto leaderValue = [&](const Card* card) {
        const auto it = leaderValues.find(card->dataIndex);
        return it == leaderValues.end() ? 0 : it->second;
    };
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const Card* x, const Card* y) { return leaderValue(x) > leaderValue(y); });

    std::vector<int> handles;
    handles.reserve(chosen.size());
    for (const Card* card : chosen)
        handles.push_back(card->handle);
    return handles;
}
