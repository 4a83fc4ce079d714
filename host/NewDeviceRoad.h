#pragma once

class HostInput;

// A new device from the first story to its first battle, against the start-up's stand-in servers:
// story 1 stepped by taps and one held touch, the title with the terms, the sign-in and the
// registration with a typed nickname, the first login, story 2 skipped, the starter choice with
// its reloads, the battle introduction's pages and the battle start. What the player sees and
// hears is printed on the virtual clock; the service user's ids never are.
class NewDeviceRoad {
public:
    explicit NewDeviceRoad(HostInput& input) : input_(input) {}
    // False when a step did not come.
    bool play();

private:
    bool story1();
    bool title();
    bool story2();
    bool starter();
    bool battleIntroduction();

    HostInput& input_;
};
