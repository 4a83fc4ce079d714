// The scripted play's new player after the battle introduction: the first battle played to its
// clear, the result screen in its tutorial look, the server's next tutorial stage read back, the
// tutorial menu bar's guidance, the card menu and the deck-organisation pages up to the real
// organisation screen; the same on every run.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string road(const std::string& out) {
    const size_t from = out.find("newdevice: the first battle started");
    const size_t to = out.find("tutorial: scene 18 shown");
    if (from == std::string::npos || to == std::string::npos)
        return "";
    return out.substr(from, to - from);
}

TEST(TutorialTrace, TheFirstBattleLeadsThroughTheResultAndTheGuidanceToTheOrganisationPages) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "newdevice: the first battle started",
        "tutorial: battle: battle screen shown: party HP 330/330",
        "tutorial: battle: wave 1 of 1 begins",
        "tutorial: battle: stage cleared in 5 turns",
        "tutorial: battle: the battle hands over to scene 40",
        "tutorial: the first battle: cleared, waves 1, turns 5",
        "scene: show kvResultScene",
        "tutorial: result screen: \"Outer Gate\", first clear yes, rank 1",
        // The tutorial's first-clear layout, and OK comes by the tutorial's timeline.
        "tutorial: first-clear popup: \"Voz5 received\"; tap OK",
        "tutorial: gold 100, experience 50, OK shown by ANI_OKIN; tap OK",
        "result: refresh step 2 (hero record) done",
        "result: next scene: the quest map",
        // The won battle moved the tutorial on; the end-of-battle report reset the step counter.
        "tutorial: after the refresh: tutorial number -2, TutorialStep 0",
        "scene: show kvMoveAreaScene",
        "tutorial: menu bar timeline 2_FIRST",
        "tutorial: tap the guidance NEXT",
        "tutorial: menu bar timeline 2_SECOND",
        "tutorial: tutorial number -2, TutorialStep 1",
        "tutorial: tap the card button",
        "playEffect sounds/SE_OK.wav",
        "scene: change to 9, fade 0.2 s, touch off",
        "tutorial: card menu shown, tutorial number -2, TutorialStep 2",
        "tutorial: card menu timeline 2_FIRST",
        "tutorial: tap organise",
        "scene: change to 49, fade 0.2 s, touch off",
        "scene: show kvTutorialOrganizeScene",
        "tutorial: page 1 shown; tap NEXT",
        "playEffect sounds/SE_CUT_BUTTON.wav",
        "tutorial: page 2 shown; tap NEXT",
        "tutorial: page 3 shown; tap NEXT",
        "scene: change to 18, fade 0.2 s, touch off",
        "tutorial: scene 18 shown, tutorial number -2, TutorialStep 3",
        "host: done",
    };
    expectInOrder(out, lines);

    const std::string second = hostPlay(2, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(road(out).empty());
    EXPECT_EQ(road(second), road(out));
}

} // namespace
