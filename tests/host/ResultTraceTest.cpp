#include "HostRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// After the scripted battle (with a stranger's help) the result screen shows the first-clear reward,
// what was won, the rank-up and its reward, the gauge, no runes and OK; then the helper panel, the friend
// request answered yes, the four refresh steps and the quest map. Each line comes at its own moment of the
// virtual clock, counted from the change to the result scene (the timelines' lengths, the popup's
// slide, the request delays), so the screen plays the same on every run.
TEST(ResultTrace, TheBattleGoesOnThroughTheResultScreenToTheQuestMap) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* before[] = {
        "play: helper chosen: Helper A (3001), rank 12, card 3 at level 6",
        "server: stage files written: SaveBattleStage 1104, SAreaInfo_1104.dat of 2224 bytes, helper Helper "
        "A",
        "scene: change to 40, fade 0.2 s, touch off",
    };
    expectInOrder(out, before);
    const TimedLine expected[] = {
        {0.000, "result: stage 1104: gold 200, experience +120, rank 2 (rank-up), gauge 30%, runes 0"},
        {0.000, "result: first clear: Voz5 received"},
        {0.200, "play: result screen: \"\" \"\", gold 200, experience 120, rank 1, next rank in 0"},
        {0.700, "play: first-clear popup: \"Voz5 received\""},
        {0.700, "play: tap first-clear OK"},
        {1.833, "result: level-up reward: Deck cost +22 up | Deck cost now 60"},
        {2.333,
         "play: level-up popup: \"Deck cost +22 up\" \"Deck cost now 60\" \"Your stamina is full again.\", "
         "rank 2"},
        {2.333, "play: tap level-up OK"},
        {3.250, "result: gauge to 30%"},
        // A first clear of the area's last stage offers the first posting popup with the OK button.
        {4.650, "popup: open 35 POPUP_POSTING_FIRST.ccbi"},
        {4.650, "play: gauge at 30%, next rank in 350, runes 0 (\"No runes this time\"), OK shown"},
        {4.650, "play: tap OK"},
        {4.967, "result: helper stranger Helper A: friend points +10, held 310 of 1000"},
        {5.367, "play: helper panel: \"A player helped you\", Helper A, Rank 12, Lv.6, Last play: 1 min ago, "
                "Player, friend points +10, held 310, friend request offered"},
        {5.367, "play: tap yes"},
        {5.500, "result: friend request answered 1"},
        {5.500,
         "play: friend request: ReceiverID=3001&SenderNickName=Tester&CharLevel=5&CardIndex=1&CardLevel=5&"
         "SkillLevel=1&HP=320&Attack=150&Heal=60"},
        {5.600, "result: refresh step 1 (login) done"},
        {5.600, "result: refresh step 2 (hero record) done"},
        {5.600, "result: refresh step 3 (card list) done"},
        {5.600, "result: refresh step 4 (friend list) done"},
        {5.600, "result: next scene: the quest map"},
        {5.600, "scene: change to 8, fade 0.2 s, touch off"},
        {5.900, "play: scene 8, helper none"},
    };
    const std::vector<TimedLine> lines = timedLines(out);
    // The fixture account's battle, after the new player's first one.
    std::size_t at = 0;
    while (at < lines.size() && lines[at].text.rfind("battle: ", 0) != 0)
        ++at;
    while (at < lines.size() && lines[at].text.rfind("scene: change to 40", 0) != 0)
        ++at;
    ASSERT_LT(at, lines.size());
    const double start = lines[at].at;
    for (const TimedLine& e : expected) {
        while (at < lines.size() && lines[at].text != e.text)
            ++at;
        ASSERT_LT(at, lines.size()) << "missing or out of order: " << e.text;
        // Both times are printed to the millisecond, so their difference can be off by one.
        EXPECT_NEAR(lines[at].at - start, e.at, 0.0015) << e.text;
    }
    const char* after[] = {"play: scene 8, helper none", "server: stage 1104 cleared", "host: done"};
    expectInOrder(out, after);
}
