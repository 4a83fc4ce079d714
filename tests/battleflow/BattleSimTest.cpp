// The battle simulator prints the golden battle's trace for its fixed seed, stage and policy.
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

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

SimRun battlesim(const std::string& options) {
    const std::string command = std::string(ORV_BINARY_DIR) +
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

std::string lineWith(const std::string& text, const std::string& start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? "" : text.substr(at, text.find('\n', at) - at);
}

// The first process ends abruptly mid-wave; the second one, on the same files, resumes there.
TEST(BattleSim, AKilledBattleResumesInANewProcessAtItsSavedWave) {
    Sandbox box;
    const std::string data = "--data " + box.root() + "game";
    const SimRun killed = battlesim(data + " --quit-in-wave 2");
    ASSERT_TRUE(WIFEXITED(killed.status)) << killed.out;
    ASSERT_EQ(WEXITSTATUS(killed.status), 3) << killed.out;
    const std::string saved = lineWith(killed.out, "battle state: wave 2, board ");
    ASSERT_FALSE(saved.empty()) << killed.out;
    EXPECT_EQ(killed.out.find("summary:"), std::string::npos);

    const SimRun resumed = battlesim(data + " --resume");
    ASSERT_EQ(resumed.status, 0) << resumed.out;
    EXPECT_NE(resumed.out.find("wave 2 of 3 begins"), std::string::npos) << resumed.out;
    EXPECT_EQ(lineWith(resumed.out, "battle state: "), saved) << resumed.out;
    EXPECT_NE(resumed.out.find("summary: outcome cleared, waves 2,"), std::string::npos) << resumed.out;
}

} // namespace
