// A whole data update of 200 files (50 MB) from a loopback nginx, against curl fetching the same
// files into a folder in the same run (the floor). The "ratio" counter is the median of ours over
// the median of the floor; a ratio over "limit" is marked in the label and on its own line. The
// update runs with its flushes to the disk and once without them, so the flushes' own cost shows.
#include "BenchRatio.h"
#include "data/kvPlayerStateLink.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUpdateLayer.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvUpdateScene.h"

#include "eng/net/HttpClient.h"
#include "eng/node/MenuItem.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/MemorySettingsBackend.h"
#include "eng/storage/Settings.h"

#include "NginxServer.h"
#include "TestCa.h"
#include "support/AppHarness.h"
#include "support/Sandbox.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each file is exactly 262,144 bytes: 52,428,800 / 200 leaves no remainder, so the files add up to
// the full total.
constexpr int kFiles = 200;
constexpr size_t kTotalBytes = 50u * 1024 * 1024;
const char* const kVersion = "9.0.0";

// Builds the world one benchmark runs in: the sandbox, the served files and the curl list. Member
// order matters: members are destroyed in reverse, so the server goes before the sandbox holding
// the folder it serves.
struct Content {
    Content() {
        eng::FileUtils::resetInstance();
        sandbox.installFileUtils();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        // copy_file without options fails if the target exists, so this relies on a sandbox that
        // has no database yet.
        fs::copy_file(std::string(ORV_BINARY_DIR) + "/Resources/gamedata.sqlite",
                      sandbox.writable() + "gamedata.sqlite");
        eng::Settings::getInstance()->setBackend(std::make_unique<eng::MemorySettingsBackend>());

        ca = createTestCa(sandbox.root() + "ca");
        const std::string www = sandbox.root() + "www/";
        const std::string folder = www + "update/" + kVersion + "/";
        // A fixed seed gives the same bytes on every run, so both benchmarks move identical data
        // with identical checksums.
        std::mt19937 random(7);
        std::string list = "{\"FILE_LIST\": [";
        for (int i = 0; i < kFiles; ++i) {
            std::string bytes(kTotalBytes / kFiles, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
            // Indexes 0, 10, ... 190 become .mp3, so the list mixes 20 of them with 180 .png
            // names. The contents are random bytes either way.
            const std::string name = "asset_" + std::to_string(i) + (i % 10 == 0 ? ".mp3" : ".png");
            Sandbox::writeFile(folder + name, bytes);
            names.push_back(name);
            // The checksum comes from the game's own function, so the list holds just what that
            // function yields for these bytes.
            list += (i ? ", " : "") + std::string("{\"FILENAME\": \"") + name + "\", \"MD5CHECKSUM\": \"" +
                    kvUpdateLayer::str2md5(bytes.data(), bytes.size()) + "\"}";
        }
        Sandbox::writeFile(folder + "file_list.json", list + "]}");
        Sandbox::writeFile(www + "version.json", std::string("{\"aos_version\": \"") + kVersion + "\"}");
        server = std::make_unique<NginxServer>(www, NginxServer::Options{ca.serverCert, ca.serverKey});
        eng::HttpClient::getInstance()->setCaFile(ca.caCert);
        // The lambda keeps its own copy of the string, because contentBase is static and outlives
        // this constructor.
        const std::string base = server->base();
        kvPlayerStateLink::contentBase = [base] { return base; };

        // One curl process reads this list, where each url line is paired with the output line
        // after it. The base is joined to "update/" directly, so it must end in a slash. Leaving
        // the constructor closes the stream, which puts the whole list on disk before curl reads
        // it.
        std::ofstream conf(sandbox.root() + "curl.conf");
        for (const std::string& name : names)
            conf << "url = \"" << base << "update/" << kVersion << "/" << name << "\"\noutput = \""
                 << sandbox.root() << "floor/" << name << "\"\n";
    }

    Sandbox sandbox;
    TestCaFiles ca;
    std::unique_ptr<NginxServer> server;
    std::vector<std::string> names;
};

// Steps frames until done() holds, or gives up after 120 s of real time. The condition is tested
// before the first step, so one that already holds costs no frame.
bool runFrames(AppHarness& harness, const std::function<bool()>& done) {
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (Clock::now() > until)
            return false;
        harness.step();
        // A frame leaves the processor to the transfer thread, as the phone's frame pacing does.
        std::this_thread::yield();
    }
    return true;
}

// Scene 43 from the start: version file, the confirm popup, file list, 200 downloads, the title.
bool updateOnce(AppHarness& harness, Content& content) {
    // Each iteration starts with an empty cache, so files left by the one before cannot shorten
    // the download.
    fs::remove_all(content.sandbox.cache());
    fs::create_directories(content.sandbox.cache());
    // The previous iteration left "9.0.0" here. Without this reset the wait for kVersion below
    // would end at once.
    eng::Settings::getInstance()->setStringForKey("version", "2.6.0");
    auto* scene = dynamic_cast<kvUpdateScene*>(
        kvSceneChangeMgr::instance()->changeScene(SCENE_UPDATE, nullptr, true, 0.2f, true));
    if (!scene)
        return false;
    scene->setUpdateStart(true);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    if (!runFrames(harness, [&] { return popups->isPopup(); }))
        return false;
    // The popup gets 0.3 s of game time to open before its button is tapped.
    harness.advance(0.3);
    harness.tapNode(popups->getCurrentPopup()->getYesButton());
    // The order of the waits follows the update: first the stored version changes, then the title
    // appears. Each wait has its own 120 s limit.
    return runFrames(harness,
                     [] { return eng::Settings::getInstance()->getStringForKey("version") == kVersion; }) &&
           runFrames(harness,
                     [] { return kvSceneChangeMgr::instance()->getCurrentSceneType() == SCENE_TITLE; });
}

// Fetches the files with no game code involved. The folder is made first because curl does not
// create missing output folders by itself. With -f an HTTP error counts as a failed transfer
// instead of being saved as a file.
bool curlOnce(Content& content) {
    fs::remove_all(content.sandbox.root() + "floor");
    fs::create_directories(content.sandbox.root() + "floor");
    const std::string command =
        "curl -s -f --cacert '" + content.ca.caCert + "' -K '" + content.sandbox.root() + "curl.conf'";
    return std::system(command.c_str()) == 0;
}

void runUpdates(benchmark::State& state, const char* name, bool flush) {
    AppHarness harness;
    Content content;
    // This must follow the construction of Content, which resets the FileUtils instance the flag
    // is set on.
    eng::FileUtils::getInstance()->setDiskFlush(flush);
    harness.fitDesignBox();
    kvSceneChangeMgr::instance()->startFirstScene();
    harness.step();
    std::vector<double> ours, floor;
    for (auto _ : state) {
        // Both spans include their own preparation, such as clearing the target folder. The
        // library's own time per iteration covers curl and update together, so the counters are
        // the figures to compare.
        auto t0 = Clock::now();
        if (!curlOnce(content)) {
            // The break still reaches the code after the loop, so the flush setting and the
            // singletons are put back after a failure too.
            state.SkipWithError("curl failed");
            break;
        }
        auto t1 = Clock::now();
        // The frames of the screen's fixed delays (2 s before the check, popup opening) are not
        // waited for in real time: the harness runs them as fast as it can.
        if (!updateOnce(harness, content)) {
            state.SkipWithError("update failed");
            break;
        }
        auto t2 = Clock::now();
        // Samples are stored only once both halves have succeeded, which keeps the two lists the
        // same length.
        floor.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        ours.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    }
    // The medians are taken separately, not from ratios per iteration: 900 ms against 500 ms gives
    // 1.8, over the limit of 1.5. A floor of 0 gives 0 instead of a division by zero.
    const double o = BenchRatio::median(ours), f = BenchRatio::median(floor);
    const double ratio = f > 0 ? o / f : 0;
    const double limit = 1.5;
    state.counters["ours_ms"] = o;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = ratio;
    state.counters["limit"] = limit;
    // The unrounded ratio is compared, so 1.504 is over the limit although it prints as 1.50.
    // Being over only marks the output; it does not fail the run.
    const bool over = ratio > limit;
    state.SetLabel(over ? "OVER LIMIT" : "within limit");
    std::printf("%s: ratio %.2f limit %.2f%s\n", name, ratio, limit, over ? "  <-- OVER LIMIT" : "");
    // These objects are process-wide, and the next benchmark runs in the same process with a new
    // sandbox. The HTTP client in particular was given a CA file from this one.
    eng::FileUtils::getInstance()->setDiskFlush(true);
    kvSqlite3Mgr::DeleteInstance();
    eng::HttpClient::destroyInstance();
}

void BM_DataUpdate50MB(benchmark::State& state) {
    runUpdates(state, "BM_DataUpdate50MB", true);
}
// The count is fixed, so the library does not choose it from the elapsed time. Being odd, it
// leaves one middle sample for the median.
BENCHMARK(BM_DataUpdate50MB)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_DataUpdate50MBWithoutFlush(benchmark::State& state) {
    runUpdates(state, "BM_DataUpdate50MBWithoutFlush", false);
}
BENCHMARK(BM_DataUpdate50MBWithoutFlush)->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
