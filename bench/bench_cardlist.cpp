// The card list with 1,000 owned cards read through the card manager: each of the nine orders, and a
// carousel rebuild (filter, order, binding), each measured beside a plain std::sort of the same keys
// read out beforehand (the floor) in the same run. The "ratio" counter is the median of ours over
// the median of the floor; "limit" is what it may reach, and a ratio over it is named in the
// benchmark's label and on standard error.
#include "BenchRatio.h"
#include "BenchSandbox.h"
#include "cards/kvCardSelector.h"
#include "cards/kvCardSort.h"
#include "data/kvSqlite3Mgr.h"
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
constexpr double kLimit = 2.0;

struct BenchSetup {
    BenchSetup() {
        kvSqlite3Mgr::sharedInstance();
        kvLoaderRegistry::registerAll();
        // 1,000 cards of the five fixture kinds, levels and values spread so every key matters.
        std::mt19937 random(7);
        Json::Value list(Json::arrayValue);
        for (int i = 0; i < kCards; ++i) {
            Json::Value c(Json::arrayValue);
            for (int v : {1000 + i, 1 + static_cast<int>(random() % 5), 0, 0, 0,
                          1 + static_cast<int>(random() % 50), 0, 100 + static_cast<int>(random() % 400),
                          50 + static_cast<int>(random() % 300), 10 + static_cast<int>(random() % 90), 1})
                c.append(std::to_string(v));
            list.append(c);
        }
        kvUserCardMgr::Instance()->readCardList(list);
        handles = kvUserCardMgr::Instance()->getCardHandles();
        std::shuffle(handles.begin(), handles.end(), random);
    }
    ~BenchSetup() { kvUserStatus::DeleteInstance(); }
    BenchSandbox sandbox{BenchSandbox::Resources::Game};
    std::vector<int> handles;
};

BenchSetup& setup() {
    static BenchSetup s;
    return s;
}

using Keys = std::array<long long, 5>;

// The order's keys of every card, read once; descending keys negated.
std::vector<std::pair<Keys, int>> readKeys(const std::vector<int>& handles, int order) {
    std::vector<std::pair<Keys, int>> out;
    for (int h : handles) {
        kvUserCardData* c = kvUserCardMgr::Instance()->getCard(h);
        const long long e = c->getElement(), r = -c->getRarity(), cost = -c->getCost(), t = c->getCardType();
        const long long idx = -c->getDataIndex(), lv = -c->getLevel();
        Keys k{};
        switch (order) {
        case 1:
            k = {h, 0, 0, 0, 0};
            break;
        case 2:
            k = {e, r, cost, lv, idx};
            break;
        case 3:
            k = {-c->getAttack(), e, t, r, idx};
            break;
        case 4:
            k = {-c->getHP(), e, t, r, idx};
            break;
        case 5:
            k = {-c->getHeal(), e, t, r, idx};
            break;
        case 6:
            k = {lv, idx, 0, 0, 0};
            break;
        case 7:
            k = {cost, e, r, idx, 0};
            break;
        case 8:
            k = {r, e, cost, t, idx};
            break;
        default:
            k = {t, e, cost, idx, 0};
            break;
        }
        out.emplace_back(k, h);
    }
    return out;
}

void BM_SortOrder(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const std::vector<int>& handles = setup().handles;
    const auto keys = readKeys(handles, order);
    std::vector<double> ours, floor;
    for (auto _ : state) {
        auto plain = keys;
        std::vector<int> sorted = handles;
        const auto t0 = Clock::now();
        std::sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto t1 = Clock::now();
        GetSortedCardHandle(sorted, order);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plain.data());
        benchmark::DoNotOptimize(sorted.data());
        floor.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
    }
    BenchRatio::report(state, "bench_cardlist", "order " + std::to_string(order), ours, floor, kLimit);
}
BENCHMARK(BM_SortOrder)->DenseRange(1, 9);

void BM_CarouselRebuild(benchmark::State& state) {
    setup();
    eng::RefPtr<kvCardSelectorLayer> selector(kvCardSelectorLayer::create());
    selector->setFilteringMethod({[](kvUserCardData* c) { return c->getLevel() > 10; }});
    std::vector<int> passing;
    for (int h : kvUserCardMgr::Instance()->getCardHandles())
        if (kvUserCardMgr::Instance()->getCard(h)->getLevel() > 10)
            passing.push_back(h);
    const auto keys = readKeys(passing, selector->getCurrentSortMethod());
    std::vector<double> ours, floor;
    for (auto _ : state) {
        auto plain = keys;
        const auto t0 = Clock::now();
        std::sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        const auto t1 = Clock::now();
        selector->setFiltering(true);
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(plain.data());
        floor.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::nano>(t2 - t1).count());
        eng::AutoreleasePool::current().clear();
    }
    if (selector->getCardHandles().size() != passing.size())
        state.SkipWithError("the filter was not applied");
    BenchRatio::report(state, "bench_cardlist", "carousel rebuild", ours, floor, kLimit);
}
BENCHMARK(BM_CarouselRebuild);

} // namespace

BENCHMARK_MAIN();
