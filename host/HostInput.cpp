/*
 * Plays the player's part by running director frames and sending touches to the view. send
 * converts a design point to pixels at once but leaves the touch itself as an event on the
 * director's queue, so tap and drag run a frame after each touch they send.
 */
#include "HostInput.h"

#include "eng/director/Director.h"
#include "eng/director/View.h"

void HostInput::frame() {
    eng::Director::instance()->mainLoop();
}

void HostInput::frames(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.03 s is 1.8 frames and runs 2.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
        frame();
}

bool HostInput::framesUntil(const std::function<bool()>& done, double seconds) {
    // The product is cut, not rounded, so 0.03 s allows 1 frame here.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (done())
            return true;
        frame();
    }
    // This last check sees the effect of the final frame, and it is the sole check when the time
    // gives no frames.
    return done();
}

void HostInput::send(Phase phase, int id, const eng::Point& design) {
    eng::View* view = eng::Director::instance()->getOpenGLView();
    const eng::Point pixel = view->designToPixel(design);
    const float x = pixel.x, y = pixel.y;
    // Captures by value, because id, x and y are gone when the event runs; the view gets pointers
    // to the copies.
    eng::Director::instance()->queueEvent([=] {
        switch (phase) {
        case Phase::Down:
            view->handleTouchesBegin(1, &id, &x, &y);
            break;
        case Phase::Move:
            view->handleTouchesMove(1, &id, &x, &y);
            break;
        case Phase::Up:
            view->handleTouchesEnd(1, &id, &x, &y);
            break;
        case Phase::Cancel:
            view->handleTouchesCancel(1, &id, &x, &y);
            break;
        }
    });
}

void HostInput::down(int id, const eng::Point& design) {
    send(Phase::Down, id, design);
}

void HostInput::move(int id, const eng::Point& design) {
    send(Phase::Move, id, design);
}

void HostInput::up(int id, const eng::Point& design) {
    send(Phase::Up, id, design);
}

void HostInput::cancel(int id, const eng::Point& design) {
    send(Phase::Cancel, id, design);
}

void HostInput::tap(const eng::Point& design) {
    const int id = nextId_++;
    down(id, design);
    frame();
    up(id, design);
    frame();
}

void HostInput::drag(const eng::Point& from, std::initializer_list<eng::Point> steps) {
    const int id = nextId_++;
    down(id, from);
    frame();
    eng::Point last = from;
    for (const eng::Point& p : steps) {
        move(id, p);
        frame();
        last = p;
    }
    // The release happens at the last step, or at the start point when there are no steps.
    up(id, last);
    frame();
}

BattlePlayer::Hands HostInput::battleHands() {
    return {[] { HostInput::frame(); },
            [this](const eng::Point& from, const eng::Point& to) {
                const eng::Point half((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f);
                drag(from, {half, to});
            },
            [this](const eng::Point& p) { tap(p); }};
}
