#pragma once

#include "HostTouch.h"

#include <string>

class HostInput;
class kvTeamMenuLayer;
namespace eng {
class Ref;
}

// A new device from the first story to the end of the tutorial, against the start-up's stand-in
// servers: story 1 stepped by taps and one held touch, the title with the terms, the sign-in and
// the registration (a nickname the keyword filter refuses, then a typed one), the first login,
// story 2 skipped, the starter choice with its reloads, the battle introduction's pages and the
// battle start, then the tutorial's stages up to the summon that completes it. What the player
// sees and hears is printed on the virtual clock; the service user's ids never are.
class NewDeviceRoad {
public:
    explicit NewDeviceRoad(HostInput& input) : input_(input), finger_(input) {}
    // False when a step did not come.
    bool play();

private:
    bool story1();
    bool title();
    bool story2();
    bool starter();
    bool battleIntroduction();
    // The tutorial after the battle introduction: the first battle played by the first-run policy,
    // the result screen in its tutorial look, the guidance of the tutorial menu bar to the card
    // menu, and the deck-organisation pages up to the real organisation screen.
    bool firstBattle();
    bool result();
    // The tutorial bar's guidance stepped with NEXT, then the bar's button tapped.
    bool guidedTap(const char* button, const std::string& what, bool announce);
    bool guidance();
    bool organisation();
    // The later stages: from a real card screen back to the card menu, the menu bar's quest button,
    // the stage's own tutorial area on the quest map, its battle introduction, its battle and the
    // result; then the card screen the next stage's guidance leads to.
    bool questStage(long seed);
    bool cardPages(void (kvTeamMenuLayer::*button)(eng::Ref*), int pagesScene, int realScene);
    bool battle(long seed, const char* which);
    // The summon stage: the menu bar's guidance to the summon menu, a premium summon and its
    // result, which completes the tutorial and opens the home screen.
    bool summon();

    HostInput& input_;
    HostTouch finger_;
};
