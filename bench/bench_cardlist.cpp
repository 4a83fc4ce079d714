// The card list with 1,000 owned cards read through the card manager. Held to budgets a player would
// feel: a carousel rebuild (filter, order, 20 new nodes, 13 cards bound with their pictures) at most
// 0.8 ms, about a quarter of a 60 fps frame on a phone three to five times slower; and the carousel's
// work in one frame while the wheel turns (placing the nodes, deceleration, the snap to a card,
// rebinding as the front card changes, the pictures once it stops) at most 0.2 ms. Each prints its
// figure and budget and marks a miss. Beside them, each of the nine orders alone, for information.
#include "BenchBudget.h"
#include "BenchSandbox.h"
#include "cards/kvCardSelector.h"
#include "cards/kvCardSort.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvLoaderRegistry.h"

#include <benchmark/benchmark.h>
#include <eng/base/AutoreleasePool.h>
#include <eng/input/Touch.h>
#include <eng/input/TouchSet.h>
#include <eng/time/Clock.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kCards = 1000;
constexpr double kRebuildBudgetMs = 0.8;
constexpr double kFrameBudgetMs = 0.2;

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

double nanosSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
}

// Each order alone over the shuffled cards: no budget of its own, it is part of every rebuild.
void BM_SortOrder(benchmark::State& state) {
    const int order = static_cast<int>(state.range(0));
    const std::vector<int>& handles = setup().handles;
    std::vector<double> times;
    for (auto _ : state) {
        std::vector<int> sorted = handles;
        const auto t0 = Clock::now();
        GetSortedCardHandle(sorted, order);
        times.push_back(nanosSince(t0));
        benchmark::DoNotOptimize(sorted.data());
    }
    std::sort(times.begin(), times.end());
    state.counters["ms"] = times.empty() ? 0 : times[times.size() / 2] / 1e6;
}
BENCHMARK(BM_SortOrder)->DenseRange(1, 9);

// In each order: the filter switch rebuilds the list with the order in force.
void BM_CarouselRebuild(benchmark::State& state) {
    setup();
    const int order = static_cast<int>(state.range(0));
    eng::RefPtr<kvCardSelectorLayer> selector(kvCardSelectorLayer::create());
    selector->sortCardUI_ByType(order);
    selector->setFilteringMethod({[](kvUserCardData* c) { return c->getLevel() > 10; }});
    std::size_t passing = 0;
    for (int h : kvUserCardMgr::Instance()->getCardHandles())
        passing += kvUserCardMgr::Instance()->getCard(h)->getLevel() > 10 ? 1 : 0;
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        selector->setFiltering(true);
        times.push_back(nanosSince(t0));
        eng::AutoreleasePool::current().clear();
    }
    if (selector->getCardHandles().size() != passing)
        state.SkipWithError("the filter was not applied");
    BenchBudget::report(state, "bench_cardlist", "carousel rebuild, order " + std::to_string(order), times,
                        kRebuildBudgetMs);
}
BENCHMARK(BM_CarouselRebuild)->DenseRange(1, 9)->Iterations(500);

// One turn of the wheel as the frame loop steps it: a fling of the finger from the middle of the
// list, its deceleration and snap, then a jump 40 cards on at the snap speed. The figure is each
// turn's longest frame (the median over the turns).
void BM_CarouselTurningFrame(benchmark::State& state) {
    setup();
    eng::RefPtr<kvCardSelectorLayer> selector(kvCardSelectorLayer::create());
    constexpr float kDt = 1.0f / 60.0f;
    constexpr float kRowY = 700.0f; // inside the drag area, above the lower limit
    auto scheduled = [&](eng::SEL_SCHEDULE step) { return selector->isScheduled(step); };
    const eng::SEL_SCHEDULE decelerate = eng_schedule_selector(kvCardSelectorLayer::decelerate);
    const eng::SEL_SCHEDULE snap = eng_schedule_selector(kvCardSelectorLayer::rotateToTargetAngle);
    std::vector<double> longest;
    long long frames = 0;
    bool flung = true;
    for (auto _ : state) {
        selector->setAngle(-static_cast<float>(kCards / 2) * kvCardSelectorLayer::kStep);
        selector->rotateToIndex(kCards / 2);
        selector->rotateToTargetAngle(kDt);
        // The finger: three moves of 60 points, 10 ms apart.
        eng::RefPtr<eng::TouchSet> touches(eng::TouchSet::create());
        eng::Touch* touch = eng::Touch::create(1, {200.0f, kRowY});
        touches->addObject(touch);
        selector->ctrlTouchBegan(touches.get());
        for (int i = 1; i <= 3; ++i) {
            eng::Clock::advance(10'000'000);
            touch->setTouchInfo(1, {200.0f + 60.0f * static_cast<float>(i), kRowY});
            selector->ctrlTouchMoved(touches.get());
        }
        selector->ctrlTouchEnded(touches.get());
        flung = flung && scheduled(decelerate);
        double worst = 0;
        auto frame = [&](auto&& work) {
            const auto t0 = Clock::now();
            work();
            worst = std::max(worst, nanosSince(t0));
            ++frames;
        };
        for (int i = 0; i < 600 && (scheduled(decelerate) || scheduled(snap)); ++i)
            frame([&] {
                if (scheduled(decelerate))
                    selector->decelerate(kDt);
                else
                    selector->rotateToTargetAngle(kDt);
            });
        frame([&] { selector->rotateToIndex(selector->getFrontIndex() + 40); });
        for (int i = 0; i < 600 && scheduled(snap); ++i)
            frame([&] { selector->rotateToTargetAngle(kDt); });
        longest.push_back(worst);
        eng::AutoreleasePool::current().clear();
    }
    if (!flung)
        state.SkipWithError("the drag did not start the inertia");
    state.counters["frames_per_turn"] =
        static_cast<double>(frames) / static_cast<double>(std::max<std::size_t>(longest.size(), 1));
    BenchBudget::report(state, "bench_cardlist", "carousel frame while turning", longest, kFrameBudgetMs);
}
BENCHMARK(BM_CarouselTurningFrame)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
