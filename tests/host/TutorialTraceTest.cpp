// The scripted play's new player after the battle introduction: the first battle played to its
// clear, the result screen in its tutorial look, the server's next tutorial stage read back, the
// tutorial menu bar's guidance, the card menu and the tutorial card pages up to each real card
// screen, each later stage's battle from its own tutorial area, and the summon that ends the
// tutorial at the home screen; the same on every run.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string road(const std::string& out) {
    const size_t from = out.find("newdevice: the first battle started");
    const size_t to = out.find("tutorial: home shown");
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

TEST(TutorialTrace, EachLaterStageHasItsOwnAreaBattleAndCardScreenAndTheSummonEndsTheTutorial) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        // Organisation: back to the card menu, whose bar now points at the quest.
        "tutorial: scene 18 shown, tutorial number -2, TutorialStep 3",
        "tutorial: tap back",
        "tutorial: card menu shown, tutorial number -2, TutorialStep 3",
        "tutorial: menu bar timeline 2_FOURTH",
        "tutorial: tap the quest button",
        // Only the stage's own area of the chosen starter set (4), with its one stage listed.
        "quest: map: scenario, 1 areas",
        "tutorial: quest map shown, tutorial number -2, TutorialStep 4",
        "tutorial: menu bar timeline 2_FIFTH",
        "tutorial: area 941 offered",
        "tutorial: stage 9411 \"Gathering\", stamina 0; tap it",
        "tutorial: tap start",
        // No story before the stage: the battle introduction of the next page set comes instead.
        "scene: change to 44, fade 0.2 s, touch off",
        "scene: change to 48, fade 0.2 s, touch off",
        "tutorial: battle introduction, page set 3",
        "scene: change to 6, fade 0.2 s, touch off",
        "tutorial: the battle of stage 9411 started",
        "tutorial: the next battle: cleared",
        "tutorial: result screen: \"Gathering\", first clear yes, rank 1",
        "tutorial: helper panel: Helper C, friend points +5, friend request offered; tap no",
        "tutorial: after the refresh: tutorial number -1, TutorialStep 0",
        // Consolidation.
        "tutorial: menu bar timeline 3_FIRST",
        "tutorial: card menu shown, tutorial number -1, TutorialStep 2",
        "tutorial: tap consolidate",
        "scene: change to 50, fade 0.2 s, touch off",
        "tutorial: page 3 shown; tap NEXT",
        "scene: change to 22, fade 0.2 s, touch off",
        "tutorial: scene 22 shown, tutorial number -1, TutorialStep 3",
        "tutorial: menu bar timeline 3_FOURTH",
        "tutorial: area 942 offered",
        "tutorial: battle introduction, page set 4",
        "tutorial: the battle of stage 9421 started",
        "tutorial: after the refresh: tutorial number 0, TutorialStep 0",
        // Evolution.
        "tutorial: tap evolve",
        "scene: change to 51, fade 0.2 s, touch off",
        "scene: change to 20, fade 0.2 s, touch off",
        "tutorial: scene 20 shown, tutorial number 0, TutorialStep 3",
        "tutorial: area 943 offered",
        "tutorial: battle introduction, page set 5",
        "tutorial: the battle of stage 9431 started",
        "tutorial: after the refresh: tutorial number 1, TutorialStep 0",
        // The summon.
        "tutorial: menu bar timeline 5_FIRST",
        "tutorial: tap the guidance NEXT",
        "tutorial: menu bar timeline 5_SECOND",
        "tutorial: tap the summon button",
        "scene: change to 32, fade 0.2 s, touch off",
        "tutorial: summon menu shown, tutorial number 1, TutorialStep 2",
        "tutorial: premium summon: price 5 Voz, held 10 Voz; tap summon",
        "scene: change to 34, fade 0 s, touch off",
        "tutorial: summon result shown, its video ended; tap OK",
        "scene: change to 5, fade 0.2 s, touch off",
        "tutorial: home shown, the tutorial is over, tutorial number 1, TutorialStep 2, achievement "
        "achievement_tutorial_complete unlocked",
        "host: done",
    };
    expectInOrder(out, lines);
}

} // namespace
