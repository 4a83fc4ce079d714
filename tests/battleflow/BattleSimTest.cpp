// The battle simulator prints the golden battle's trace for its fixed seed, stage and policy.
#include <gtest/gtest.h>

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
