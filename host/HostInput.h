#pragma once

#include "BattlePlayer.h"

#include "eng/base/Geometry.h"

#include <functional>
#include <initializer_list>

// The host's hands on the phone: frames on the virtual clock and touches given in design-box
// points, delivered through the view as the platform delivers them.
class HostInput {
public:
    static void frame();
    // round(seconds × 60) frames.
    static void frames(double seconds);
    // Frames until the condition holds; false when it still does not after the time.
    static bool framesUntil(const std::function<bool()>& done, double seconds);

    void down(int id, const eng::Point& design);
    void move(int id, const eng::Point& design);
    void up(int id, const eng::Point& design);
    // The system takes the touch away (a call coming in, say).
    void cancel(int id, const eng::Point& design);
    // Down, one frame, up, one frame; each gesture uses a new touch id.
    void tap(const eng::Point& design);
    // Down at the start, then one move per step (each a frame), then the release and a frame.
    void drag(const eng::Point& from, std::initializer_list<eng::Point> steps);
    // A battle player's hands on these: frames, a swap dragged through its midpoint, taps.
    BattlePlayer::Hands battleHands();

private:
    enum class Phase { Down, Move, Up, Cancel };
    void send(Phase phase, int id, const eng::Point& design);

public:
    int newId() { return nextId_++; }

private:
    int nextId_ = 1;
};
