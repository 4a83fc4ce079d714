/*
 * Plays the scripted host program and checks the lines it prints on the "cardmenu" channel against
 * a fixed list covering deck editing, a sale and the card book. The list is matched line by line
 * in order, so an added or missing line fails the test as well as a changed one. A second play
 * must then print the same channel lines.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// The card menu against the stand-in server: organisation with its save, the sale, the card book.
TEST(CardMenuTrace, WalksTheCardMenuTheSameOnEveryRun) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // Whole lines may carry text in front of the channel name, which is why the expected texts are
    // searched for inside them instead of compared for equality.
    const std::vector<std::string> lines = channelLines(out, "cardmenu", LinePart::Whole);
    // The figures depend on each other. The sale brings 5 + 900 = 905, which lifts the gold from
    // 5200 to 6105. In the save request a deck takes five ids, so deck 1 is CardID1 to CardID5,
    // with the Brook Imp as 109 in second place; an empty position is sent as 0.
    const char* expected[] = {
        "cardmenu: shown: card menu",
        "cardmenu: shown: deck organisation",
        "cardmenu: deck 1: Flame Knight, Sun Sprite, Forest Sage, Night Owl, Flame Lord; cost 36/60, HP "
        "1400, heal 300",
        "cardmenu: the leader dropped on position 3",
        "cardmenu: popup: The leader cannot be removed.; deck 1: Flame Knight, Sun Sprite, Forest Sage, "
        "Night Owl, Flame Lord; cost 36/60, HP 1400, heal 300",
        "cardmenu: on deck 6, next arrow",
        "cardmenu: on deck 1; button: Recommend",
        "cardmenu: recommended deck 1: Sun Sprite, Flame Knight, Forest Sage, Night Owl, Forest Sage; cost "
        "39/60, HP 1460, heal 299; button: Reset",
        "cardmenu: reset deck 1: Flame Knight, Sun Sprite, Forest Sage, Night Owl, Flame Lord; cost 36/60, "
        "HP 1400, heal 300; button: Recommend",
        "cardmenu: Brook Imp dropped on position 2",
        "cardmenu: deck 1: Flame Knight, Brook Imp, Forest Sage, Night Owl, Flame Lord; cost 35/60, HP 1270, "
        "heal 280",
        "cardmenu: close",
        "cardmenu: save request: "
        "UseDeckNo=1&CardID1=101&CardID2=109&CardID3=103&CardID4=104&CardID5=105&CardID6=106&CardID7=107&"
        "CardID8=0&CardID9=0&CardID10=0&CardID11=116&CardID12=0&CardID13=0&CardID14=0&CardID15=0&CardID16=0&"
        "CardID17=0&CardID18=0&CardID19=0&CardID20=0&CardID21=0&CardID22=0&CardID23=0&CardID24=0&CardID25=0&"
        "CardID26=0&CardID27=0&CardID28=0&CardID29=0&CardID30=0",
        "cardmenu: scene 9",
        "cardmenu: shown: card menu",
        "cardmenu: shown: sell",
        "cardmenu: gold 5200",
        "cardmenu: targets: Brook Imp 5, Forest Sage 900, deck card refused: yes; total 905",
        "cardmenu: question: Rare cards are among those to sell. Sell them?",
        "cardmenu: gold 6105, cards owned 19, Forest Sage 108 owned: no",
        "cardmenu: result: The cards were sold.",
        "cardmenu: shown: card menu",
        "cardmenu: card book: /card/cardindexlist.php, scene 25",
        "cardmenu: shown: card menu", // the book's back button, then the menu bar's home button
        "cardmenu: shown: home",
    };
    // The counts must agree before the loop, which uses an index from lines to read expected.
    ASSERT_EQ(lines.size(), std::size(expected)) << out;
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    const std::string again = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    // This comparison is exact, so it also covers whatever stands before the channel name, which
    // the search above ignores.
    EXPECT_EQ(channelLines(again, "cardmenu", LinePart::Whole), lines);
}
