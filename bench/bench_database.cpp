// The label lookup, the configuration lookup and the whole-database load, each measured beside the
// same work done with the sqlite3 library directly (the floor). The "ratio" counter is ours / floor.
#include "BenchSandbox.h"
#include "data/kvSqlite3Mgr.h"

#include <benchmark/benchmark.h>
#include <eng/storage/FileUtils.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The fixture database in the build's Resources folder (or $ORV_GAMEDATA).
std::string fixturePath() {
    if (const char* env = std::getenv("ORV_GAMEDATA"))
        return env;
    return BenchSandbox::builtResources() + "gamedata.sqlite";
}

// A private cache folder so that the game keeps its copy away from the build tree.
BenchSandbox& setup() {
    static BenchSandbox s(BenchSandbox::Resources::Built);
    // $ORV_GAMEDATA may name a database elsewhere.
    eng::FileUtils::getInstance()->setPackageRoot(fs::path(fixturePath()).parent_path().string() + "/");
    return s;
}

sqlite3* loadedCopy() {
    sqlite3* mem = nullptr;
    sqlite3_open(":memory:", &mem);
    sqlite3* file = nullptr;
    sqlite3_open_v2(fixturePath().c_str(), &file, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_backup* b = sqlite3_backup_init(mem, "main", file, "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(file);
    return mem;
}

std::string bareLookup(sqlite3* db, const char* sql, const char* key) {
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
    }
    sqlite3_finalize(st);
    return out;
}

// Runs both sides in every iteration, alternating, and reports their mean times and ratio.
void compare(benchmark::State& state, int batch, const std::function<void()>& ours,
             const std::function<void()>& floor) {
    Clock::duration oursTime{}, floorTime{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            floor();
        }
        auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) {
            ours();
        }
        auto t2 = Clock::now();
        floorTime += t1 - t0;
        oursTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations()) * batch;
    const double o = std::chrono::duration<double, std::nano>(oursTime).count() / n;
    const double f = std::chrono::duration<double, std::nano>(floorTime).count() / n;
    state.counters["ours_ns"] = o;
    state.counters["floor_ns"] = f;
    state.counters["ratio"] = f > 0 ? o / f : 0;
}

void BM_LabelLookup(benchmark::State& state) {
    setup();
    kvSqlite3Mgr* mgr = kvSqlite3Mgr::sharedInstance();
    sqlite3* bare = loadedCopy();
    compare(
        state, 100, [&] { benchmark::DoNotOptimize(mgr->getUILabelTable("LAB_CONNECT_SERVER")); },
        [&] {
            benchmark::DoNotOptimize(
                bareLookup(bare, "select value from UI_LABEL where name = ?1", "LAB_CONNECT_SERVER"));
        });
    sqlite3_close(bare);
}
BENCHMARK(BM_LabelLookup);

void BM_ConfigLookup(benchmark::State& state) {
    setup();
    kvSqlite3Mgr* mgr = kvSqlite3Mgr::sharedInstance();
    sqlite3* bare = loadedCopy();
    compare(
        state, 100, [&] { benchmark::DoNotOptimize(mgr->getConfigTable("TOUCH_DRAG_DISTANCE")); },
        [&] {
            benchmark::DoNotOptimize(
                bareLookup(bare, "select value from Config where name == ?1", "TOUCH_DRAG_DISTANCE"));
        });
    sqlite3_close(bare);
}
BENCHMARK(BM_ConfigLookup);

// The whole database into memory; must stay within 1.5x of a bare sqlite3_backup of the same file.
void BM_LoadDatabase(benchmark::State& state) {
    setup();
    const std::string path = fixturePath();
    compare(
        state, 10,
        [&] {
            sqlite3* mem = nullptr;
            sqlite3_open(":memory:", &mem);
            benchmark::DoNotOptimize(kvSqlite3Mgr::LoadDatabase(mem, path));
            sqlite3_close(mem);
        },
        [&] {
            sqlite3* mem = nullptr;
            sqlite3_open(":memory:", &mem);
            sqlite3* file = nullptr;
            sqlite3_open_v2(path.c_str(), &file, SQLITE_OPEN_READONLY, nullptr);
            sqlite3_backup* b = sqlite3_backup_init(mem, "main", file, "main");
            sqlite3_backup_step(b, -1);
            benchmark::DoNotOptimize(sqlite3_backup_finish(b));
            sqlite3_close(file);
            sqlite3_close(mem);
        });
    state.counters["limit"] = 1.5;
}
BENCHMARK(BM_LoadDatabase);

} // namespace

BENCHMARK_MAIN();
