// The deck recommendation over 1,000 owned cards, measured beside a plain std::sort of the same
// 1,000 scores computed beforehand (the floor) in the same run. The "ratio" counter is the median of
// ours over the median of the floor; "limit" is what it may reach, and a ratio over it is named in
// the benchmark's label and on standard error.
#include "BenchRatio.h"
#include "cards/DeckRecommendation.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCards = 1000;
constexpr int kMaxCost = 60;
constexpr float kWeight = 1.5f;
constexpr double kLimit = 2.0;

std::vector<DeckRecommendation::Card> owned() {
    std::mt19937 random(11);
    std::vector<DeckRecommendation::Card> cards;
    for (int i = 0; i < kCards; ++i)
        cards.push_back({1000 + i, 1 + static_cast<int>(random() % 20), 1 + static_cast<int>(random() % 8),
                         1 + static_cast<int>(random() % 5), 50 + static_cast<int>(random() % 900),
                         1 + static_cast<int>(random() % 50)});
    return cards;
}

void BM_Recommendation(benchmark::State& state) {
    const std::vector<DeckRecommendation::Card> cards = owned();
    std::map<int, int> leader;
    for (int i = 1; i <= 50; i += 3)
        leader[i] = i * 7 % 13;
    std::vector<float> scores;
    for (const auto& card : cards)
        scores.push_back(DeckRecommendation::score(card, kMaxCost, kWeight));
    std::vector<double> ours, floor;
    for (auto _ : state) {
        std::vector<float> copy = scores;
        const auto t0 = Clock::now();
        std::sort(copy.begin(), copy.end(), std::greater<float>());
        const auto t1 = Clock::now();
        std::vector<int> deck = DeckRecommendation::choose(cards, kMaxCost, kWeight, leader);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(copy.data());
        benchmark::DoNotOptimize(deck.data());
        floor.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    BenchRatio::report(state, "bench_cardmenu", "recommendation", ours, floor, kLimit);
}
BENCHMARK(BM_Recommendation);

} // namespace

BENCHMARK_MAIN();
