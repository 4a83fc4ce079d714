// Consolidation and evolution with 1,000 owned cards read through the card manager. The material
// recommendation is measured beside a plain std::sort of the same keys read out beforehand (the floor)
// in the same run: the "ratio" counter is the median of ours over the median of the floor, "limit" is
// what it may reach, and a ratio over it is named in the label and on standard error. The evolution
// carousel rebuild with its filter on (all 1,000 cards judged, 20 new nodes, 13 bound) is held to a
// budget of 0.8 ms, about a quarter of a 60 fps frame on a phone three to five times slower; its
// figure and budget are printed and a miss is marked.
#include "BenchBudget.h"
#include "BenchRatio.h"
#include "BenchSandbox.h"
#include "cards/ConsMaterialRules.h"
#include "cards/EvolutionRules.h"
#include "cards/kvCardSelector.h"
#include "cards/kvCardSort.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStaticCardDB.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvLoaderRegistry.h"

#include <benchmark/benchmark.h>
#include <eng/base/AutoreleasePool.h>
#include <json/json.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCards = 1000;
constexpr int kTarget = 1000;
constexpr double kLimit = 2.0;
constexpr double kRebuildBudgetMs = 0.8;

struct BenchSetup {
    BenchSetup() {
        kvSqlite3Mgr::sharedInstance();
        kvLoaderRegistry::registerAll();
        // A Forest Sage to power up (1000), then cards of kinds that feed it or evolve.
        const int kinds[] = {1, 2, 3, 4, 5, 71, 72, 73, 210, 211, 212};
        std::mt19937 random(5);
        Json::Value list(Json::arrayValue);
        for (int i = 0; i < kCards; ++i) {
            const int kind = i == 0 ? 3 : kinds[random() % std::size(kinds)];
            Json::Value c(Json::arrayValue);
            for (int v : {kTarget + i, kind, 0, 0, 0, 1 + static_cast<int>(random() % 10), 0, 100, 50, 20, 1})
                c.append(std::to_string(v));
            list.append(c);
        }
        kvUserCardMgr::Instance()->readCardList(list);
        kvUserStatus::Instance()->gold() = 100000;
    }
    ~BenchSetup() { kvUserStatus::DeleteInstance(); }
    BenchSandbox sandbox{BenchSandbox::Resources::Game};
};

BenchSetup& setup() {
    static BenchSetup s;
    return s;
}

using Key = std::pair<std::pair<bool, float>, int>;

void BM_Recommendation(benchmark::State& state) {
    setup();
    kvUserCardMgr* cards = kvUserCardMgr::Instance();
    // The recommendation's keys of every card (attribute shared, gain), read once.
    const int attribute = GetCardInfoByHandle(kTarget).attribute;
    std::vector<Key> keys;
    for (int h : cards->getCardHandles()) {
        kvUserCardData* c = cards->getCard(h);
        const STATIC_CARDINFO info = GetCardInfoByIndex(c->getDataIndex());
        keys.push_back({{info.attribute == attribute,
                         calcConsMaterialExp(kTarget, c->getLevel(), &info.attribute, &info.enhanceBaseExp)},
                        h});
    }
    std::vector<double> ours, floor;
    for (auto _ : state) {
        auto plain = keys;
        const auto t0 = Clock::now();
        std::sort(plain.begin(), plain.end(), [](const Key& a, const Key& b) {
            return a.first.first != b.first.first ? a.first.first : a.first.second > b.first.second;
        });
        const auto t1 = Clock::now();
        const auto picked = ConsMaterialRules::recommend(kTarget);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plain.data());
        benchmark::DoNotOptimize(picked.data());
        floor.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    if (ConsMaterialRules::recommend(kTarget)[4] == 0)
        state.SkipWithError("fewer than five materials picked");
    BenchRatio::report(state, "bench_consolidation", "recommendation", ours, floor, kLimit);
}
BENCHMARK(BM_Recommendation);

void BM_EvolutionCarouselFiltered(benchmark::State& state) {
    setup();
    eng::RefPtr<kvCardSelectorLayer> selector(kvCardSelectorLayer::create());
    selector->setFilteringMethod({isEvolFilterCard});
    std::size_t passing = 0;
    for (int h : kvUserCardMgr::Instance()->getCardHandles())
        passing += isEvolFilterCard(kvUserCardMgr::Instance()->getCard(h)) ? 1 : 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            // As the screen's filter switch rebuilds it.
            EvolutionRules::FilterScope readings;
            selector->setFiltering(true);
        }
        times.push_back(std::chrono::duration<double, std::nano>(Clock::now() - t0).count());
        eng::AutoreleasePool::current().clear();
    }
    if (selector->getCardHandles().size() != passing || passing == 0)
        state.SkipWithError("the filter was not applied");
    BenchBudget::report(state, "bench_consolidation", "evolution carousel rebuild", times, kRebuildBudgetMs);
}
BENCHMARK(BM_EvolutionCarouselFiltered)->Iterations(2000);

} // namespace

BENCHMARK_MAIN();
