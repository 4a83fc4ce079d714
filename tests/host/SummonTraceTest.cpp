/*
 * Plays the scripted session once and checks the complete "summon" channel line by line: the menu,
 * the premium summon, the friend-point summon and the popup for too few points. A second play must
 * then give the very same lines. A line too many fails as well as a missing one, so new output on
 * this channel has to be added to the table at its place.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

// The summon menu, both summons with their result screens, and the friend-point popup.
TEST(SummonTrace, WalksBothSummonsTheSameOnEveryRun) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<std::string> lines = channelLines(out, "summon", LinePart::Whole);
    const char* expected[] = {
        "summon: tap the menu bar's summon button",
        // The menu bar's button reads the summon events again: the server's answer is the one shown.
        "summon: summon menu: premium badge 52, friend-point badge 1, event \"Winter summon\" with its mark "
        "shown",
        "summon: premium summon: cards 19/55, price 5 Voz, held 260 Voz, \"Now: 52 possible\", "
        "banner "
        "PG_Banner_01.png",
        "summon: 5.5 s on: banner PG_Banner_02.png",
        "summon: summon pressed: banners gone",
        "summon: request /card/premiumsummon.php AccountID=1001&CharacterID=2001; rune rune_3.png, "
        "timeline ANI_SUMMON_RESULT",
        "summon: premium result: card Sage (data index 3, level 1), scene 34",
        "summon: video playing, director paused",
        "summon: video ended, director running",
        "summon: refresh: /card/carddeck_multi.php last, scene 33",
        "summon: premium summon again: cards 20/60, held 255 Voz",
        "summon: summon menu: premium badge 51, friend-point badge 1",
        "summon: friend-point summon: cards 20/60, price 200 points, held 310 points, \"Now: 1 "
        "possible\"",
        "summon: request /card/collabopoint_summon.php; points now 110, rune rune_1.png, timeline "
        "ANI_SUMMON_RESULT",
        "summon: friend-point result: card Sprite (data index 2, level 1), scene 36",
        "summon: refresh: /card/carddeck_multi.php last, scene 35",
        "summon: achievement achievement_friend_point_gacha: unlocked",
        "summon: friend-point summon again: held 110 points",
        "summon: popup 13: collected 12, held 110; \"hidden\" / \"90 more points for a friend-point "
        "summon.\"",
        "summon: popup 13 confirmed: the home chain goes on",
        "summon: popup open: no",
        "summon: shown: home",
    };
    // The loop below uses one index for both lists, so the counts must agree before it starts.
    ASSERT_EQ(lines.size(), std::size(expected)) << out;
    // An entry need only be part of its line. The numbers carry on from line to line: 260 Voz less
    // the price of 5 leaves 255, and 310 points less 200 leave 110, which is 90 short of the next
    // summon.
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    // The second play is compared by whole lines, which also covers text the table leaves out.
    const std::string again = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(again, "summon", LinePart::Whole), lines);
}
