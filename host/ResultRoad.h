#pragma once

class HostInput;

// The battle result screen after the scripted battle: what it shows step by step, the level-up
// popup closed, OK, the helper panel with the friend offer answered yes, the refresh and the next
// scene.
class ResultRoad {
public:
    explicit ResultRoad(HostInput& input) : input_(input) {}
    // Before the stage start: a stranger from the helper list (the fixture helper "3001") as the
    // quest map's helper choice would take it.
    static void chooseHelper();
    // False when the screen did not reach its next scene.
    bool play();

private:
    HostInput& input_;
};
