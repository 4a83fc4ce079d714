#include "HostRun.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The result screen's own lines and the play's, with their virtual times.
std::vector<std::string> resultLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("] result: ") != std::string::npos || line.find("] play: ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

} // namespace

// After the scripted battle (with a stranger's help) the result screen shows what was won, the
// rank-up and its reward, the gauge, no runes and OK; then the helper panel, the friend request
// answered yes, the four refresh steps and the quest map; the same on every run.
TEST(ResultTrace, TheBattleGoesOnThroughTheResultScreenToTheQuestMap) {
    Sandbox box;
    int status = 0;
    const std::string first = runHost(box.root() + "device", status);
    ASSERT_EQ(status, 0) << first;
    const char* lines[] = {
        "play: helper chosen: Helper A (3001), rank 12, card 3 at level 6",
        "server: stage files written: SaveBattleStage 1104, SAreaInfo_1104.dat of 2224 bytes, helper Helper "
        "A",
        "scene: change to 40, fade 0.2 s, touch off",
        "result: stage 1104: gold 200, experience +120, rank 2 (rank-up), gauge 30%, runes 0",
        "play: result screen: \"\" \"\", gold 200, experience 120, rank 1, next rank in 0",
        "result: level-up reward: Deck cost +22 up | Deck cost now 60",
        "play: level-up popup: \"Deck cost +22 up\" \"Deck cost now 60\" \"Your stamina is full again.\", "
        "rank 2",
        "play: tap level-up OK",
        "result: gauge to 30%",
        "play: gauge at 30%, next rank in 350, runes 0 (\"No runes this time\"), OK shown",
        "play: tap OK",
        "result: helper stranger Helper A: friend points +10, held 310 of 1000",
        "play: helper panel: \"A player helped you\", Helper A, Rank 12, Lv.6, Last play: 1 min ago, Player, "
        "friend points +10, held 310, friend request offered",
        "play: tap yes",
        "result: friend request answered 1",
        "play: friend request: ReceiverID=3001&SenderNickName=Tester&CharLevel=5&CardIndex=1&CardLevel=5&"
        "SkillLevel=1&HP=320&Attack=150&Heal=60",
        "result: refresh step 1 (login) done",
        "result: refresh step 2 (hero record) done",
        "result: refresh step 3 (card list) done",
        "result: refresh step 4 (friend list) done",
        "result: next scene: the quest map",
        "scene: change to 8, fade 0.2 s, touch off",
        "play: scene 8, helper none",
        "server: stage 1104 cleared",
        "host: done",
    };
    expectInOrder(first, lines);

    Sandbox again;
    const std::string second = runHost(again.root() + "device", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(resultLines(second), resultLines(first));
}
