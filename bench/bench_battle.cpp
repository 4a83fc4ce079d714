// Whole headless battles: fixture stage 1104 (three waves) played by the first-run policy on fixed
// seeds from the change to the battle scene to the zone clear, on the virtual clock. Counters per
// battle: the virtual seconds of play, the processor seconds and their ratio (battle speed as a
// multiple of real time, "x_real_time"), and the longest frame step of the battle, wave starts and
// skill turns (where the resume records are saved) included. Beside it, in the same run, the floor:
// the engine's frame loop over the same number of frames on an empty scene. The goals: at least
// 1000× real time ("limit"), and no frame step over 2 ms ("frame_budget_ms"), so that no frame of
// a battle waits on the disk.
#include "BattlePlayer.h"
#include "FixtureBattle.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPartySource.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "data/SAreaInfo.h"
#include "data/SAreaInfoFile.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"

#include "eng/node/Scene.h"
#include "eng/storage/FileUtils.h"

#include <benchmark/benchmark.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

constexpr double kGoal = 1000.0;
constexpr double kFrameBudgetMs = 2.0;

double processSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

struct World {
    World() {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), sandbox.writable() + "gamedata.sqlite",
                                   std::filesystem::copy_options::overwrite_existing);
        kvPuzzleFieldLayer::setDefaultPartySource(&party);
        h.fitDesignBox();
        kvSceneChangeMgr::instance()->startFirstScene();
        h.step();
    }
    ~World() { kvPuzzleFieldLayer::setDefaultPartySource(nullptr); }

    // One battle; returns the frames it took.
    long long battle(long seed) {
        SAreaInfo stage;
        FixtureBattle::stage(ORV_SOURCE_DIR "/tools/gameserver/fixtures/stages.json", "1104", stage);
        FixtureBattle::start(stage);
        BattlePlayer::seedBoard(seed, 11, 2);
        const long long start = h.framesRun();
        kvSceneChangeMgr::instance()->changeScene(SCENE_BATTLE, nullptr, true, 0.2f, true);
        BattlePlayer player({[this] { step(); },
                             [this](const eng::Point& a, const eng::Point& b) { drag(a, b); },
                             [this](const eng::Point& p) { tap(p); }},
                            [](const std::string&) {});
        player.setStopState(kvBattleFSM::kAllClear);
        player.play(600);
        const long long frames = h.framesRun() - start;
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        return frames;
    }

    // One frame, its wall time kept when it is the longest so far (and apart, the longest of the
    // frames that saved a wave record: a save leaves one on its way to the disk).
    void step() {
        kvBattleRecoverMgr* records = kvBattleRecoverMgr::sharedInstance();
        const bool pendingBefore = records->isSavePending();
        const auto t0 = std::chrono::steady_clock::now();
        h.step();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        longestStepMs = std::max(longestStepMs, ms);
        if (!pendingBefore && records->isSavePending())
            longestSaveStepMs = std::max(longestSaveStepMs, ms);
    }
    // The harness's drag and tap, a frame at a time.
    void drag(const eng::Point& from, const eng::Point& to) {
        const int id = nextTouch++;
        h.touchDown(id, from);
        step();
        for (int i = 1; i <= 3; ++i) {
            h.touchMove(id, from + (to - from) * (static_cast<float>(i) / 3.0f));
            step();
        }
        h.touchUp(id, to);
        step();
    }
    void tap(const eng::Point& p) {
        const int id = nextTouch++;
        h.touchDown(id, p);
        step();
        h.touchUp(id, p);
        step();
    }

    GameDataSandbox sandbox;
    AppHarness h;
    double longestStepMs = 0;
    double longestSaveStepMs = 0;
    int nextTouch = 1000;
    FixtureBattle::Party party;
};

void BM_Battle1104(benchmark::State& state) {
    World world;
    double virtualSeconds = 0, cpu = 0, floorCpu = 0;
    long long battles = 0;
    std::vector<double> longestSteps, longestSaveSteps;
    for (auto _ : state) {
        world.longestStepMs = world.longestSaveStepMs = 0;
        const double t0 = processSeconds();
        const long long frames = world.battle(1102);
        const double t1 = processSeconds();
        longestSteps.push_back(world.longestStepMs);
        longestSaveSteps.push_back(world.longestSaveStepMs);
        // The floor: the frame loop alone over as many frames, on an empty scene.
        world.h.step(static_cast<int>(frames));
        const double t2 = processSeconds();
        virtualSeconds += static_cast<double>(frames) / 60.0;
        cpu += t1 - t0;
        floorCpu += t2 - t1;
        ++battles;
    }
    const double n = static_cast<double>(std::max<long long>(battles, 1));
    const double speed = cpu > 0 ? virtualSeconds / cpu : 0;
    const double floorSpeed = floorCpu > 0 ? virtualSeconds / floorCpu : 0;
    state.counters["virtual_s"] = virtualSeconds / n;
    state.counters["cpu_s"] = cpu / n;
    state.counters["x_real_time"] = speed;
    state.counters["floor_x_real_time"] = floorSpeed;
    state.counters["ratio_to_floor"] = floorSpeed > 0 ? floorSpeed / std::max(speed, 1e-9) : 0;
    state.counters["limit"] = kGoal;
    // The median battle's: one preempted frame of a busy machine is not the game's.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[v.size() / 2];
    };
    const double longest = median(longestSteps);
    const double longestSave = median(longestSaveSteps);
    state.counters["longest_step_ms"] = longest;
    state.counters["longest_save_step_ms"] = longestSave;
    state.counters["frame_budget_ms"] = kFrameBudgetMs;
    const bool under = speed < kGoal;
    const bool over = longest > kFrameBudgetMs;
    state.SetLabel(under || over ? "MISSED" : "meets goal and budget");
    std::printf("battle 1104: %.0fx real time (floor %.0fx), goal %.0fx%s\n", speed, floorSpeed, kGoal,
                under ? "  <-- UNDER GOAL" : "");
    std::printf("battle 1104: longest frame step %.3f ms (of a save turn %.3f ms), budget %.3f ms%s\n",
                longest, longestSave, kFrameBudgetMs, over ? "  <-- OVER BUDGET" : "");
}
BENCHMARK(BM_Battle1104)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
