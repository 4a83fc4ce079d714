#pragma once

#include <string>

class HostInput;

// A battle the party loses: a fixture stage too hard for the deck, the paid continue offered by
// the game-over popup and refused, the defeat overlay with its four ways on, the resume files gone,
// and the tap back to the quest map.
class LostBattleRoad {
public:
    // fixturesFolder holds the stand-in server's "stages.json".
    LostBattleRoad(HostInput& input, std::string fixturesFolder)
        : input_(input), fixtures_(std::move(fixturesFolder)) {}
    // False when the battle was not lost or the defeat overlay did not lead to the quest map.
    bool play();

private:
    HostInput& input_;
    std::string fixtures_;
};
