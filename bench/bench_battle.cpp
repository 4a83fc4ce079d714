// Whole headless battles: fixture stage 1104 (three waves) played by the first-run policy on fixed
// seeds from the change to the battle scene to the zone clear, on the virtual clock. Counters per
// battle: the virtual seconds of play, the processor seconds and their ratio (battle speed as a
// multiple of real time, "x_real_time"). Beside it, in the same run, the floor: the engine's frame
// loop over the same number of frames on an empty scene. The goal ("limit") is 1000× real time.
#include "BattlePlayer.h"
#include "FixtureBattle.h"
#include "battle/kvBattleFSM.h"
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

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

constexpr double kGoal = 1000.0;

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
        BattlePlayer player({[this] { h.step(); },
                             [this](const eng::Point& a, const eng::Point& b) { h.drag(a, b, 3); },
                             [this](const eng::Point& p) { h.tap(p); }},
                            [](const std::string&) {});
        player.setStopState(kvBattleFSM::kAllClear);
        player.play(600);
        const long long frames = h.framesRun() - start;
        kvSceneChangeMgr::instance()->changeScene(SCENE_HOME, nullptr, false, 0.2f, false);
        h.step(2);
        return frames;
    }

    GameDataSandbox sandbox;
    AppHarness h;
    FixtureBattle::Party party;
};

void BM_Battle1104(benchmark::State& state) {
    World world;
    double virtualSeconds = 0, cpu = 0, floorCpu = 0;
    long long battles = 0;
    for (auto _ : state) {
        const double t0 = processSeconds();
        const long long frames = world.battle(1102);
        const double t1 = processSeconds();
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
    const bool under = speed < kGoal;
    state.SetLabel(under ? "UNDER GOAL" : "meets goal");
    std::printf("battle 1104: %.0fx real time (floor %.0fx), goal %.0fx%s\n", speed, floorSpeed, kGoal,
                under ? "  <-- UNDER GOAL" : "");
}
BENCHMARK(BM_Battle1104)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
