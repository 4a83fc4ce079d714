#pragma once

class HostInput;

// The first wave of the stage the server road started, fought on a battle screen by the turn
// driver with the first-run policy's drags, as a player would see it.
class BattleRoad {
public:
    explicit BattleRoad(HostInput& input) : input_(input) {}
    // False when the wave could not be set up or was not cleared.
    bool play();

private:
    HostInput& input_;
};
