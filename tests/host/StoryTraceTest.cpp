#include "HostRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(StoryTrace, TheStoryBeforeAStageIsFetchedSteppedAndLeadsToTheBattle) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    const char* const lines[] = {
        "story update of story 11 for stage 1101",
        "story player: \"Chapter 2\" \"The Outer Gate\"",
        "step 1 shown; PREV off, SKIP on, a next step waits",
        "step 2 shown; PREV on, SKIP on, a next step waits",
        "PREV: step 2 backwards",
        "step 1 shown; PREV off, SKIP on, a next step waits",
        "held for 1.5 s: time scale 1 1.6 2.02",
        "released: time scale",
        "SKIP: time scale 3",
        "step 6 shown; PREV on, SKIP off, the end button shown",
        "time scale 1",
        "the end: scene 6, story timing 1, time scale 1",
    };
    expectInOrder(first, lines);
    // The music of the story's third step.
    EXPECT_NE(first.find("playBackgroundMusic sounds/BGM_STORY_GATE.mp3"), std::string::npos);
    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(second, "story"), channelLines(first, "story"));
}
