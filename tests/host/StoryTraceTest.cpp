#include "HostRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

TEST(StoryTrace, TheQuestMapsStageGoesThroughItsBattleAndResultToItsStory) {
    int status = 0;
    const std::string first = hostPlay(1, status);
    ASSERT_EQ(status, 0) << first;
    // Stage 1102 tells its story after the battle: the start goes through the story update scene to
    // the battle, its result and then the story, whose end leads back to the quest map.
    const char* const lines[] = {
        "quest: story update with story 12",
        "story: story update of story 12 for stage 1102, scene 44",
        "story: the battle comes first, the story after its result",
        "story: the battle of stage 1102: cleared, waves 3, turns 10",
        "scene: show kvResultScene",
        "result: next scene: the story after the stage",
        "scene: show kvDramaScene",
        "story: story player: \"Chapter 2\" \"Above the Gate\"",
        "story: step 1 shown; PREV off, SKIP off, the end button shown",
        "story: the end: scene 8, story timing 1, time scale 1",
        "scene: show kvHomeScene",
    };
    expectInOrder(first, lines);
    EXPECT_EQ(first.find("Network error"), std::string::npos);
    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(channelLines(second, "story"), channelLines(first, "story"));
}
