// The card list with 1,000 owned cards read through the card manager: each of the nine orders, and a
// carousel rebuild (filter, order, binding), each measured beside a plain std::sort of the same keys
// read out beforehand (the floor) in the same run. The "ratio" counter is the median of ours over
// the median of the floor; "limit" is what it may reach, and a ratio over it is named in the
// benchmark's label and on standard error.
#include "cards/kvCardSelector.h"
#include "cards/kvCardSort.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvLoaderRegistry.h"

#include <benchmark/benchmark.h>
#include <eng/base/AutoreleasePool.h>
#include <eng/storage/FileUtils.h>
#include <json/json.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kCards = 1000;
constexpr double kLimit = 2.0;

std::string fixtureFolder() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string() + "/";
}

struct BenchSetup {
    BenchSetup() {
        char pattern[] = "/tmp/orv-bench-XXXXXX";
        root = ::mkdtemp(pattern) ? pattern : "/tmp";
        auto* fu = eng::FileUtils::getInstance();
        fu->setWritablePath(root + "/");
        fu->setCachePath(root + "/");
        // The game's resource folder (layouts, image list, atlases) with the built fixture database
        // in the writable folder, found first as the game finds it.
        fu->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        fu->addPackageSubfolder("data/");
        fu->addSearchPath(root + "/", true);
        fs::copy_file(fixtureFolder() + "gamedata.sqlite", root + "/gamedata.sqlite");
        kvSqlite3Mgr::DeleteInstance();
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
    ~BenchSetup() {
        kvUserStatus::DeleteInstance();
        kvSqlite3Mgr::DeleteInstance();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string root;
    std::vector<int> handles;
};

BenchSetup& setup() {
    static BenchSetup s;
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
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

void report(benchmark::State& state, const char* name, const std::vector<double>& ours,
            const std::vector<double>& floor) {
    const double o = median(ours), f = median(floor);
    const double ratio = f > 0 ? o / f : 0;
    state.counters["ours_ns"] = o;
    state.counters["floor_ns"] = f;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = kLimit;
    if (ratio > kLimit) {
        state.SetLabel("RATIO OVER THE LIMIT");
        std::fprintf(stderr, "bench_cardlist: %s ratio %.2f is over the limit %.2f\n", name, ratio, kLimit);
    }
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
    report(state, ("order " + std::to_string(order)).c_str(), ours, floor);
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
    report(state, "carousel rebuild", ours, floor);
}
BENCHMARK(BM_CarouselRebuild);

} // namespace

BENCHMARK_MAIN();
