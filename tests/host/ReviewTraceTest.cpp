// The scripted play's review lists: the story review list with the rows the fixture progress
// unlocks, the story after stage 1102 replayed through the story update scene (fetched from the
// play's content server) and back to the list; the tutorial review list with the consolidation
// pages paged to their end and back; then the extras screen. The same on every run.
#include "HostRun.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string road(const std::string& out) {
    const size_t from = out.find("review: extras screen");
    const size_t to = out.find("review: back on the extras screen");
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return out.substr(from, to - from);
}

TEST(ReviewTrace, BothListsReplayOneEntryAndComeBack) {
    Sandbox first, second;
    int status1 = 0, status2 = 0;
    const std::string out = runHost(first.writable(), status1);
    ASSERT_EQ(status1, 0) << out;
    const char* lines[] = {
        "review: extras screen: scene 26",
        "review: content server on loopback serves story 12",
        "scene: show kvScenarioReviewScene",
        "review: story review list: 2 row(s) unlocked",
        "review: row 1 \"The Outer Gate\": story 11 before stage 1101",
        "review: row 2 \"Above the Gate\": story 12 after stage 1102",
        "review: tap row 2",
        "scene: change to 44",
        "review: story update scene: story 12, stage 1102",
        "scene: show kvDramaScene",
        "review: story 12 fetched into the cache: yes",
        "review: story step shown; end group shown",
        "review: tap the screen to go on",
        "playEffect sounds/SE_CUT_BUTTON.wav",
        "playBackgroundMusic sounds/BGM_MAIN_THEME.mp3 loop",
        "scene: show kvScenarioReviewScene",
        "review: back on the story review list; replayed stage -1, timing 1",
        "scene: show kvTutorialReviewScene",
        "review: tutorial review list: 9 row(s)",
        "review: tap row \"Consolidation\"",
        "scene: change to 50",
        "review: page 1 shown; NEXT enabled; tap NEXT",
        "review: page 2 shown; NEXT enabled; tap NEXT",
        "review: page 3 shown; NEXT enabled; tap NEXT",
        "scene: change to 52",
        "review: back on the tutorial review list",
        "playEffect sounds/SE_BACK.wav",
        "scene: change to 26",
        "review: back on the extras screen",
    };
    expectInOrder(out, lines);
    const std::string again = runHost(second.writable(), status2);
    ASSERT_EQ(status2, 0) << again;
    EXPECT_FALSE(road(out).empty());
    EXPECT_EQ(road(out), road(again));
}

} // namespace
