// The battle simulator prints the golden battle's trace for its fixed seed, stage and policy.
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(BattleSim, PrintsTheGoldenTraceAndASummary) {
    const std::string command = std::string(ORV_BINARY_DIR) +
                                "/tools/battlesim/battlesim --seed 1102 --stage 1104 --policy first-run 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        out.append(buf, n);
    ASSERT_EQ(::pclose(pipe), 0) << out;
    const std::size_t summary = out.find("summary: outcome cleared, waves 3, turns 10, continues 0");
    ASSERT_NE(summary, std::string::npos) << out;
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tests/battleflow/golden/battle_1104.txt");
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(out.substr(0, summary), golden.str());
}

} // namespace

namespace {

struct SimRun {
    int status = -1;
    std::string out;
};

// Run in the given working folder, or in this one.
SimRun battlesim(const std::string& options, const std::string& folder = "") {
    const std::string command = (folder.empty() ? "" : "cd '" + folder + "' && ") +
                                std::string(ORV_BINARY_DIR) +
                                "/tools/battlesim/battlesim --seed 1102 --stage 1104 " + options + " 2>&1";
    SimRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        run.out.append(buf, n);
    run.status = ::pclose(pipe);
    return run;
}

// The soak of the fixture stages in turn (no stage given).
SimRun soakRun(const std::string& options) {
    const std::string command =
        std::string(ORV_BINARY_DIR) + "/tools/battlesim/battlesim " + options + " 2>&1";
    SimRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        run.out.append(buf, n);
    run.status = ::pclose(pipe);
    return run;
}

std::string lineWith(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// The entries of a "report lists:" list, e.g. COMBO ["4","3"] gives {"4", "3"}.
std::vector<std::string> reportList(const std::string& line, const std::string& name) {
    std::vector<std::string> out;
    const std::size_t at = line.find(name + " [");
    if (at == std::string::npos)
        return out;
    const std::size_t end = line.find(']', at);
    std::string list = line.substr(at + name.size() + 2, end - at - name.size() - 2);
    for (std::size_t q = list.find('"'); q != std::string::npos; q = list.find('"', q + 1)) {
        const std::size_t close = list.find('"', q + 1);
        out.push_back(list.substr(q + 1, close - q - 1));
        q = close;
    }
    return out;
}

// Every fixture stage in turn: each won battle's report gives per wave the highest combo its own
// trace shows for that wave's turns, -1 for a wave without one.
TEST(BattleSim, EachReportedWaveHasTheHighestComboOfItsOwnTurns) {
    // One battle per fixture stage (the soak takes them in turn by seed), in six processes at once.
    const char* const ranges[] = {"1-1", "2-2", "3-6", "7-13", "14-20", "21-26"};
    std::vector<SimRun> runs(std::size(ranges));
    std::vector<std::thread> players;
    for (std::size_t i = 0; i < runs.size(); ++i)
        players.emplace_back([&runs, &ranges, i] {
            runs[i] = soakRun(std::string("--soak ") + ranges[i] + " --trace --replay 0");
        });
    for (std::thread& t : players)
        t.join();
    std::string all;
    for (const SimRun& run : runs) {
        ASSERT_EQ(run.status, 0) << run.out;
        all += run.out;
    }
    std::istringstream in(all);
    std::vector<int> waves{-1};
    int reports = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find("battle seed ") == 0) {
            waves = {-1};
        } else if (const std::size_t c = line.find(": combo "); c != std::string::npos) {
            waves.back() = std::max(waves.back(), std::atoi(line.c_str() + c + 8));
        } else if (line.find("] wave ") != std::string::npos &&
                   line.find(" cleared, gold ") != std::string::npos) {
            waves.push_back(-1);
        } else if (line.find("report lists: ") != std::string::npos) {
            ++reports;
            std::vector<std::string> expected;
            for (std::size_t w = 0; w + 1 < waves.size(); ++w)
                expected.push_back(std::to_string(waves[w]));
            EXPECT_EQ(reportList(line, "COMBO"), expected) << line;
            EXPECT_EQ(reportList(line, "HP").size(), expected.size()) << line;
        }
    }
    EXPECT_GE(reports, 20) << all;
}

// Without a saved battle a resume says so and fails; it never asks a server.
TEST(BattleSim, AResumeWithoutASavedBattleSaysSo) {
    Sandbox box;
    const SimRun run = battlesim("--data " + box.root() + "empty --resume");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.out;
    EXPECT_EQ(WEXITSTATUS(run.status), 2) << run.out;
    EXPECT_NE(run.out.find("battlesim: no saved battle to resume"), std::string::npos) << run.out;
}

// Killed in the last wave and resumed: the report of the waves fought before the kill is the one the
// same seed gives played through, in every list (the wave under way plays on a board drawn afresh).
TEST(BattleSim, AResumedBattleReportsTheWavesBeforeTheKillAsPlayedThrough) {
    const SimRun through = battlesim("");
    ASSERT_EQ(through.status, 0) << through.out;
    Sandbox box;
    const std::string data = "--data " + box.root() + "game";
    const SimRun killed = battlesim(data + " --quit-in-wave 3");
    ASSERT_TRUE(WIFEXITED(killed.status)) << killed.out;
    ASSERT_EQ(WEXITSTATUS(killed.status), 3) << killed.out;
    const SimRun resumed = battlesim(data + " --resume");
    ASSERT_EQ(resumed.status, 0) << resumed.out;
    const std::string whole = lineWith(through.out, "report lists: ");
    const std::string back = lineWith(resumed.out, "report lists: ");
    ASSERT_FALSE(back.empty()) << resumed.out;
    for (const char* list :
         {"HP", "TURN", "CONTINUE", "COMBO", "CHAIN", "CHAIN_ATTR", "DAMAGE", "DAMAGE_ATTR"}) {
        SCOPED_TRACE(list);
        std::vector<std::string> a = reportList(whole, list), b = reportList(back, list);
        ASSERT_EQ(a.size(), 3u) << whole;
        ASSERT_EQ(b.size(), 3u) << back;
        a.pop_back();
        b.pop_back();
        EXPECT_EQ(b, a) << back << "\n" << whole;
    }
}

// The first process ends abruptly mid-wave; the second one, on the same files, resumes there. The
// data folder is given relative to the working folder.
TEST(BattleSim, AKilledBattleResumesInANewProcessAtItsSavedWave) {
    Sandbox box;
    const std::string data = "--data game";
    const SimRun killed = battlesim(data + " --quit-in-wave 2", box.root());
    ASSERT_TRUE(WIFEXITED(killed.status)) << killed.out;
    ASSERT_EQ(WEXITSTATUS(killed.status), 3) << killed.out;
    const std::string saved = lineWith(killed.out, "battle state: wave 2, board ");
    ASSERT_FALSE(saved.empty()) << killed.out;
    EXPECT_EQ(killed.out.find("summary:"), std::string::npos);

    const SimRun resumed = battlesim(data + " --resume", box.root());
    ASSERT_EQ(resumed.status, 0) << resumed.out;
    EXPECT_NE(resumed.out.find("wave 2 of 3 begins"), std::string::npos) << resumed.out;
    EXPECT_EQ(lineWith(resumed.out, "battle state: "), saved) << resumed.out;
    EXPECT_NE(resumed.out.find("summary: outcome cleared, waves 2,"), std::string::npos) << resumed.out;
}

} // namespace
