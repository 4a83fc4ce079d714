#pragma once

class HostInput;

// A returning player's start on the title, against the stand-in game server of the login road:
// the title with its game id, a tap on the start button, the login road and the change to the
// home screen. What the player sees and hears is printed on the virtual clock.
class TitleRoad {
public:
    explicit TitleRoad(HostInput& input) : input_(input) {}
    // False when the title did not reach the home screen.
    bool play();

private:
    HostInput& input_;
};
