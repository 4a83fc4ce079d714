/*
 * Checks the shop channel of a scripted host run, from the shop's own tabs to the battle shop
 * opened over a lost battle. The expected lines must appear in the given order, with other lines
 * allowed between them, because similar balances and popups come up at several points. The whole
 * output is also searched for text that must not be logged, and a second run has to repeat the
 * shop lines exactly.
 */
#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

TEST(ShopTrace, TheShopsTabsHistoryAndTheBattleShopOfALostBattlePlayTheSameEveryRun) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    const std::vector<std::string> lines = channelLines(first, "shop");
    // The balances chain from line to line: 165 + 60 = 225 after the purchase, unchanged by the
    // cancelled one, 220 after the stamina refill and 215 after the card slots grow from 50 to 55.
    // In the battle shop, 2 + 50 + 5 = 57, enough for the continue's price of 5.
    const std::vector<std::string> expected = {
        "shop open on tab 0; Voz 165, stamina 21/25, card slots 50",
        "  row \"Voz 60 Voz (first purchase)\", Price JPY 120, mark GROUP_TYPE3, note \"Only for your "
        "first "
        "purchase\" (type 2)",
        "popup \"Voz bought\": \"The Voz was added to your account.\"",
        "after OK: Voz 225, stamina 21/25, card slots 50",
        "popup \"Purchase cancelled\": \"The purchase was cancelled.\"",
        "rows 4 (before 4); Voz 225, stamina 21/25, card slots 50",
        "sent /account/restore_stamina.php \"AccountID=1001&CharacterID=2001\"",
        "Voz 220, stamina 25/25, card slots 50; refill button disabled",
        // At full stamina the refill button stays off: the player sees the refill's popup only.
        "popup \"Stamina refilled\": \"Your stamina is full again.\"",
        "refill button disabled",
        "sent /money/increase_card_slot.php \"AccountID=1001\"",
        "\"Card slots 21/55\"; Voz 215, stamina 25/25, card slots 55",
        "\"Card slots 21/200\"; extend button disabled",
        "history: 3 page(s), link mode 5, web-view popup open",
        "terms: link mode 4, web-view popup open",
        "entered with an argument: tab 2",
        // A lost battle's paid continue with too little Voz asks for more and opens the battle shop;
        // the purchase there hands back to the continue question, now with enough Voz.
        "Voz set to 2, below the continue's price of 5",
        "battle: popup 11: \"Your party has fallen\", \"Continue for 5 Voz?\", held \"2 Voz\"",
        "battle: answer: continue",
        "battle: popup: \"Not enough Voz\": \"You need more Voz to continue. Open the shop?\"",
        "battle: answer: to the shop",
        "battle: the battle shop is open over the battle",
        "battle shop popup; Voz 2, stamina 20/25, card slots 55",
        "  row \"VIP Pass\", Price JPY 980, mark GROUP_TYPE4, note \"30 days of daily Voz\" (type 4)",
        "buy \"Voz 50 Voz + 5 Voz\"",
        "the battle shop closed; Voz 57, stamina 20/25, card slots 55",
        "battle: back from the shop: continue?",
        "battle: popup 11: \"Your party has fallen\", \"Continue for 5 Voz?\", held \"57 Voz\"",
        "battle: continue paid: party HP 1620/1620",
        "battle: answer: stop",
        "battle lost after 1 continue(s) and 1 shop visit(s); Voz 260, stamina 20/25, card slots 55",
        "tap the menu bar's home button",
    };
    // The cursor stays on the line just found instead of moving past it, so two equal neighbours
    // in the expected list would both match a single trace line; the present entries all differ.
    // After a miss the cursor does not move, so the later entries are still checked from the last
    // match and one missing line gives one failure.
    auto at = lines.begin();
    for (const std::string& line : expected) {
        const auto found = std::find(at, lines.end(), line);
        EXPECT_NE(found, lines.end()) << "not found in order: " << line;
        if (found != lines.end())
            at = found;
    }
    // No history address in the trace.
    for (const char* secret : {"gem_use_list", "List="})
        EXPECT_EQ(first.find(secret), std::string::npos) << secret;

    // Comparing the full lists also catches extra, repeated or reordered lines, which the search
    // above lets through.
    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(second, "shop"), lines);
}
