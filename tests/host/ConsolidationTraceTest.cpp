/*
 * Plays the scripted host program and compares everything it prints on the "consolidation" channel
 * with a fixed list, from choosing a target and materials to the two server requests and their
 * results. Gold, experience and cards carry over from one step to the next, so changing an early
 * step shifts the lines after it. The play is then run again to show that the channel's output
 * repeats.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// Consolidation with the forecast, the recommendation, materials dragged out, the rare-card
// question, the request and its result; then the evolution of a card at its maximum level.
TEST(ConsolidationTrace, ConsolidatesAndEvolvesTheSameOnEveryRun) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    // Without a successful exit the output may be cut short, so the test stops here and prints it
    // all.
    ASSERT_EQ(status, 0) << out;
    // The gold of the earlier roads, with the 300 of the quest map's cleared stage.
    const std::vector<std::string> expected = {
        "consolidation: shown: consolidation, gold 6405, recommend off",
        "consolidation: target Forest Sage Lv.10: exp 900, 14700 to the maximum, 200 to the next level",
        "consolidation: materials: Brook Imp Lv.3, Spark Stone Lv.1; exp +80, cost 2000 of gold 6405, gold "
        "mark hidden, button on",
        "consolidation: recommend",
        "consolidation: materials: Flame Knight Lv.MAX, Spark Stone Lv.1, Sun Sprite Lv.4, Brook Imp Lv.3, "
        "Night Owl Lv.1; exp +507, cost 5000 of gold 6405, gold mark hidden, button on",
        "consolidation: Night Owl dragged out of material slot 5",
        "consolidation: Brook Imp dragged out of material slot 4",
        "consolidation: Sun Sprite dragged out of material slot 3",
        "consolidation: Forest Sage 115 dropped on material slot 3",
        "consolidation: materials: Flame Knight Lv.MAX, Spark Stone Lv.1, Forest Sage Lv.1; exp +470, cost "
        "3000 of gold 6405, gold mark hidden, button on",
        "consolidation: question: Rare cards are among those to sell. Sell them?",
        "consolidation: request: /card/reinforce.php "
        "CardID=119&Material1=5001&Material2=115&Material3=113&Material4=0&Material5=0",
        "consolidation: result: Forest Sage level 10 -> 12, exp 900 -> 1370, HP 300 -> 340, attack 10 -> 26, "
        "heal 60 -> 66, skill 1 -> 1; materials xxx--; grade great",
        "consolidation: OK",
        "consolidation: refreshed: /card/carddeck_multi.php AccountID=1001, gold 3405",
        "consolidation: scene 22, target Forest Sage Lv.12, exp 1370",
        "consolidation: shown: evolution, gold 3405, button off",
        "consolidation: target Flame Knight Lv.MAX; materials Sun Sprite (owned 4), Night Owl (owned 1)",
        "consolidation: materials all, level mark hidden, gold mark hidden, cost 1800 of 3405, button on",
        "consolidation: preview: Flame Lord Lv.1, HP 200, attack 80, heal 30, skill 1",
        "consolidation: request: /card/evolution.php CardID=116",
        "consolidation: result: materials xx---, deck cost over: no",
        "consolidation: OK",
        "consolidation: refreshed: /card/carddeck_multi.php AccountID=1001, gold 1605, card 116 is Flame "
        "Lord level 1",
        "consolidation: scene 20, target empty",
        "consolidation: shown: home",
    };
    // The lines are taken from the channel name onward and must be equal in text, number and
    // order. The amounts follow from each other: three materials cost 3000, so the gold falls from
    // 6405 to 3405, and the evolution's 1800 leaves 1605. The target's experience goes from 900 by
    // the forecast 470 to 1370. A changed price or starting balance therefore means correcting
    // each later line that shows gold.
    EXPECT_EQ(channelLines(out, "consolidation", LinePart::FromChannel), expected) << out;
    // The status variable is used again, so the first play's result has to be checked before this
    // call.
    const std::string again = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    // The second play is compared with the first play's own lines rather than with the list, so a
    // mismatch here points to a play that does not repeat even when the list itself is out of
    // date.
    EXPECT_EQ(channelLines(again, "consolidation", LinePart::FromChannel),
              channelLines(out, "consolidation", LinePart::FromChannel));
}
