#pragma once

#include <string>

class HostInput;

// The stage the server road started, played as a battle: the change to the battle scene, then the
// scripted player (the first-run policy, or a file of drags) until the battle hands over.
class BattleRoad {
public:
    struct Options {
        long seed = 1102;                 // the board's deal
        std::string policy = "first-run"; // or a file of drags: "seconds column row toColumn toRow" lines
        double maxSeconds = 1800;         // virtual seconds before the battle counts as stuck
    };
    BattleRoad(HostInput& input, Options options) : input_(input), options_(std::move(options)) {}
    // False when the battle was not cleared.
    bool play();

private:
    HostInput& input_;
    Options options_;
};
