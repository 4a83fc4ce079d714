#include "HostRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

TEST(ShopTrace, TheShopsTabsHistoryAndBattlePopupPlayTheSameEveryRun) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    const std::vector<std::string> lines = channelLines(first, "shop");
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
        "  row \"VIP Pass\", Price JPY 980, mark GROUP_TYPE4, note \"30 days of daily Voz\" (type 4)",
        "battle: complete delegate (1)",
        "list rebuilt: 4 rows; delegate calls 1",
        "battle: complete delegate (2)",
    };
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // No history address in the trace.
    for (const char* secret : {"gem_use_list", "List="})
        EXPECT_EQ(first.find(secret), std::string::npos) << secret;

    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(second, "shop"), lines);
}
