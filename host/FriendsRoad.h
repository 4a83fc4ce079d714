#pragma once

#include "HostTouch.h"

#include <string>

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
    // Taps the open sort drop-down's entry whose label reads the order; false when none does.
    bool chooseOrder(const std::string& shown);
    HostInput& input_;
    HostTouch finger_;
};
