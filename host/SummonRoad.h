#pragma once

class HostInput;

// The summons against the stand-in server: the summon menu, a premium summon with its banners,
// rune, video and refresh, a friend-point summon with its achievement, and the friend-point popup
// as the home screen's chain opens it.
class SummonRoad {
public:
    explicit SummonRoad(HostInput& input) : input_(input) {}
    bool play();

private:
    bool menu();
    bool premium();
    bool friendPoints();
    void pointInfo();
    // Presses OK on the result screen and waits for the refresh.
    void confirm(const char* member);

    HostInput& input_;
};
