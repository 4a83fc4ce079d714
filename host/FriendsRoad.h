#pragma once

#include "HostTouch.h"

class HostInput;

// The friend screen, the friend request popup and the helper picker of the quest map, played
// against the stand-in game server after the login road's session; what the player sees and
// hears goes to the trace.
class FriendsRoad {
public:
    explicit FriendsRoad(HostInput& input) : input_(input), finger_(input) {}
    // False when a screen did not open.
    bool play();

private:
    bool friendScreen();
    bool requestPopup();
    bool helperPicker();
    void tapPopupButton(bool yes);
    HostInput& input_;
    HostTouch finger_;
};
