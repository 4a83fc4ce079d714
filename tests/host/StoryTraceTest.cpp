#include "HostRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(StoryTrace, TheQuestMapsStartGoesThroughTheStoryUpdateToTheBattle) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    // Stage 1102 tells its story after the battle: the start goes through the story update scene to
    // the battle, which the first-run player does not win.
    const char* const lines[] = {
        "quest: story update with story 12",
        "story: story update of story 12 for stage 1102, scene 44",
        "story: the battle comes first, the story after its result; the battle started, the road leaves it",
    };
    expectInOrder(first, lines);
    EXPECT_EQ(first.find("Network error"), std::string::npos);
    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(second, "story"), channelLines(first, "story"));
}
