// The scripted play's returning player at home: the summary, the notice line, the chain of popups
// answered one by one, the mail tab, a menu-bar round trip and the second entry's mailbox read.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The play is the same one the other trace tests read, so its output also holds lines of other
// channels; the list below names only those that matter here.
TEST(HomeTrace, TheChainShowsWhatTheLoginBroughtTheSameOnEveryRun) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    // Some numbers can be checked by hand. With a period of 189 the copies stand at 0, 189 and
    // 378, plus one more at 567, the first position past 403. The row goes from x 114 to 94 in a
    // second, which is ten ticks of 2. Two days cleared out of 28 leave the 26 not cleared.
    const char* lines[] = {
        "title: the touch timeline ended: the home screen",
        "home: id 1001(1 group), name Tester, cards 21/50, friend points 310/1000, mails 6",
        "home: background pictures 1, hero figures 1",
        "home: notice line \"Welcome\": copies at 0, 189, 378, 567, period 189, row at x 114",
        "popup: open 18 POPUP_EVENT_BANNER.ccbi",
        "home: a second later the notice row is at x 94",
        "home: menu bar: stamina 21/25 (4:12), gold 5200, Voz 110, level 5, exp 1490/80",
        "home: banner popup with /banner/winter.html",
        "home: the player closes the banners",
        "popup: open 12 POPUP_NOTICE_OK.ccbi",
        "home: today's notice \"Welcome\": \"Winter event is on\"",
        "popup: open 13 POPUP_FPOINT_INFO.ccbi",
        "popup: open 17 POPUP_ATTEND_REWARD.ccbi",
        "home: attendance card: cleared 1, 2; stamp waiting; not cleared 26; days 1 \"x5\"; 2 \"x1000\"; 3 "
        "\"Sun "
        "Sprite\"; 4 \"x50\"; 5 \"x2\"; 6 \"Winter rune\"",
        "popup: OPEN ended, buttons enabled as set",
        "home: after OPEN: cleared 1, 2; stamp shown;",
        "popup: open 8 POPUP_CONTENTS_OK.ccbi",
        "home: new mail popup \"New mail\": \"You have new mail in your mailbox.\", mark shown",
        "scene: change to 17, fade 0.2 s, touch off",
        "home: scene 17 (the mail tab)",
        "home: tap the bar's card button",
        "scene: change to 9, fade 0.2 s, touch off",
        "home: card menu bar: card button disabled; stamina 21/25 (), gold 5200",
        "home: a second later: stamina 21/25 (4:07), gold 5200",
        "home: tap the bar's home button",
        "scene: change to 5, fade 0.2 s, touch off",
        "home: overlay shown for the mailbox read",
        "home: mailbox read: mails 6, unread 4, mark shown, popup none",
        "host: done",
    };
    expectInOrder(out, lines);
    // The second entry runs none of the once-per-login steps again (the run-to-run identity is
    // HostTrace.IsIdenticalFromRunToRun's).
    const std::size_t back = out.find("home: tap the bar's home button");
    // The piece runs from the tap on the home button to the first mailbox read after it; searching
    // from back skips any earlier one. Both markers are in the list checked above, and without the
    // first, substr would throw.
    const std::string second = out.substr(back, out.find("home: mailbox read:", back) - back);
    // The new-mail popup, POPUP_CONTENTS_OK, is not among these names; its absence on the second
    // entry is covered by "popup none" in the mailbox line.
    for (const char* popup :
         {"POPUP_EVENT_BANNER", "POPUP_NOTICE_OK", "POPUP_FPOINT_INFO", "POPUP_ATTEND_REWARD"})
        EXPECT_EQ(second.find(popup), std::string::npos) << popup;
}

} // namespace
