#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The quest lines of the map's own road, from its opening on.
std::vector<std::string> questLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    bool open = false;
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find("] quest: ");
        if (at == std::string::npos)
            continue;
        const std::string text = line.substr(at + 9);
        open = open || text == "quest map open";
        if (open)
            lines.push_back(text);
    }
    return lines;
}

} // namespace

TEST(QuestMapTrace, TheBattleStartFromTheDeckPanelPlaysTheSameEveryRun) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    const std::vector<std::string> lines = questLines(first);
    const std::vector<std::string> expected = {
        "quest map open",
        "helper 3001 \"Helper A\"",
        "next deck: deck 2",
        "previous deck: deck 1",
        "free storage 8589934592",
        "story update with story 12",
        "stage request: SArea=1102&SelectHelperID=3001&UseDeckNo=1",
        "stamina 25 -> 19",
        "scene 44",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << first;
    bool panel = false;
    for (const std::string& line : lines)
        panel =
            panel || line.rfind("deck panel: Chapter 1: The Gate / Gate Tower, deck 1, icons Lv.", 0) == 0;
    EXPECT_TRUE(panel);
    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(questLines(second), lines);
}
