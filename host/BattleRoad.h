#pragma once

#include <string>

class HostInput;

// The stage the server road started, played as a battle: the change to the battle scene, then the
// scripted player (the first-run policy, or a file of drags) until the battle hands over; on the
// way the process is killed in one wave and the battle resumed at the next start, and the phone
// goes to the background and back in another.
class BattleRoad {
public:
    struct Options {
        long seed = 1102;                 // the board's deal
        std::string policy = "first-run"; // or a file of drags: "seconds column row toColumn toRow" lines
        double maxSeconds = 1800;         // virtual seconds before the battle counts as stuck
        // At the first open board of this wave the phone goes to the background, comes back and
        // gets a low-memory warning (0: never).
        int interruptWave = 3;
        // The process is killed in this wave and the battle resumed at the next start (0: never).
        int killWave = 2;
    };
    BattleRoad(HostInput& input, Options options) : input_(input), options_(std::move(options)) {}
    // False when the battle was not cleared.
    bool play();

private:
    // The platform's background, foreground and low-memory warning sent in the middle of a battle,
    // with what the game does; true when the battle stands as it stood before.
    static bool interrupt();
    HostInput& input_;
    Options options_;
};
