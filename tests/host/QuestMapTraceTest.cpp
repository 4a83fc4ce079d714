/*
 * Follows the quest channel of a scripted host run from the opening of the quest map to the change
 * to the battle scene. Fixed lines are looked up whole, while lines with parts that depend on
 * earlier play are matched by their beginning or by a value taken from the trace itself. These
 * lookups ignore order; the closing comparison with a second run covers the full sequence.
 */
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
    std::vector<std::string> lines = channelLines(out, "quest");
    // Drops what the channel logged before the map opened. Without the opening line, find returns
    // the end and the result is empty, so the lookups in the test fail.
    lines.erase(lines.begin(), std::find(lines.begin(), lines.end(), "quest map open"));
    return lines;
}

} // namespace

TEST(QuestMapTrace, TheRoadFromTheMapToTheBattleStartPlaysTheSameEveryRun) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    const std::vector<std::string> lines = questLines(first);
    // Stage 1102 costs 6 stamina: 3 is too little and brings the popup, the refill lifts it to 25,
    // and the start leaves 25 - 6 = 19.
    const std::vector<std::string> expected = {
        "quest map open",
        "  area 11: number \"1\", the current area",
        "area 11 \"Chapter 1: The Gate\" open",
        "  stage 1101 \"Outer Gate\", 3 battles, stamina 5, cleared",
        "  stage 1102 \"Gate Tower\", 4 battles, stamina 6, new",
        "stamina check: need 6, have 3 of 25",
        "popup: Not enough stamina",
        "popup: Stamina refilled",
        "stamina check: need 6, have 25 of 25",
        "stage 1102 chosen (new)",
        "chosen stage 1102",
        "next deck: deck 2",
        "previous deck: deck 1",
        "stage rewards: \"Gate Tower\", gold 300, exp 90, stamina 6",
        "  page 2 of 2: card 3 4%",
        "free storage 8589934592",
        "story update with story 12",
        "stamina 25 -> 19",
        "SaveBattleStage 1102, stage file written, helper file written",
        "scene 44",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << first;
    // The stranger chosen (the first the list offers, which the roads before decide) is the one
    // the stage request names.
    const auto chosen = std::find(lines.begin(), lines.end(), "chosen stage 1102");
    ASSERT_NE(chosen, lines.end());
    // The helper is read from the line directly after the chosen stage, so there must be one
    // before it is dereferenced.
    ASSERT_NE(chosen + 1, lines.end());
    const std::string& helper = *(chosen + 1);
    ASSERT_EQ(helper.rfind("helper 30", 0), 0u) << helper;
    // "helper " is 7 characters long, so the id runs from index 7 to the next space: in "helper
    // 3001 ..." that space is at 11 and the id is "3001".
    const std::string id = helper.substr(7, helper.find(' ', 7) - 7);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "stage request: SArea=1102&SelectHelperID=" + id + "&UseDeckNo=1"),
              lines.end())
        << id;
    bool panel = false;
    for (const std::string& line : lines)
        panel =
            panel || line.rfind("deck panel: Chapter 1: The Gate / Gate Tower, deck 1, icons Lv.", 0) == 0;
    EXPECT_TRUE(panel);
    // The refill takes the price from the Voz the roads before left.
    bool refill = false;
    // The balance between the two matched parts is left open, so a change in what earlier roads
    // spend does not break this check.
    for (const std::string& line : lines)
        refill = refill || (line.rfind("stamina refilled: Voz ", 0) == 0 &&
                            line.find(", stamina 25") != std::string::npos);
    EXPECT_TRUE(refill);
    bool firstPage = false;
    for (const std::string& line : lines)
        firstPage =
            firstPage ||
            line.rfind("  page 1 of 2: card 1 under 1%, card 2 under 1%, card 3 1%, card 5 50%", 0) == 0;
    EXPECT_TRUE(firstPage);

    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(questLines(second), lines);
}
