/*
 * Turns a stream of touch points into a direction per step and detects double taps.
 * updateCurrentState compares each point with the one before it, not with the start of the touch,
 * so slow small steps count as no drag. setStateEnd compares the times of successive touch ends.
 */
#include "framework/TouchModifier.h"

#include "data/ConfigNumber.h"

#include "eng/time/Clock.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A component is beyond the threshold when its magnitude, truncated to a whole number, exceeds it.
bool beyond(float component, float threshold) {
    // With a threshold of 10, a step of 10.9 is truncated to 10 and does not count; 11 does.
    return std::trunc(std::fabs(component)) > threshold;
}

std::int64_t micros(const timeval& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000 + static_cast<std::int64_t>(t.tv_usec);
}

} // namespace

TouchModifier::TouchModifier() : threshold_(ConfigNumber::readFloat("TOUCH_DRAG_DISTANCE")) {}

void TouchModifier::updateCurrentState(const eng::Point& point) {
    // Old minus new, so negative means toward larger values: from x = 100 to 130 gives -30, a move
    // right.
    eng::Point d(previous_.x - point.x, previous_.y - point.y);
    previous_ = point;
    // The first point after an ended touch only sets the new starting position.
    if (currentType_ == TOUCH_ENDED) {
        currentType_ = TOUCH_NONE;
        return;
    }
    bool bx = beyond(d.x, threshold_);
    bool by = beyond(d.y, threshold_);
    if (bx && by) {
        if (d.x <= 0)
            currentType_ = d.y <= 0 ? TOUCH_UP_RIGHT : TOUCH_DOWN_RIGHT;
        else
            currentType_ = d.y <= 0 ? TOUCH_UP_LEFT : TOUCH_DOWN_LEFT;
    } else if (by) {
        currentType_ = d.y <= 0 ? TOUCH_UP : TOUCH_DOWN;
    } else if (bx) {
        currentType_ = d.x <= 0 ? TOUCH_RIGHT : TOUCH_LEFT;
    } else {
        currentType_ = TOUCH_NONE;
    }
}

void TouchModifier::setStateEnd() {
    timeval now = eng::Clock::timeOfDay();
    // 64-bit microseconds: the "never" mark after a double tap would overflow narrower arithmetic.
    std::int64_t elapsed = micros(now) - micros(lastEnd_);
    lastEnd_ = now;
    if (elapsed > 0 && elapsed < kDoubleTapMicros) {
        currentType_ = TOUCH_DOUBLE_TAP;
        // An end time far in the future makes the next elapsed time negative, so a third quick tap
        // starts a new pair.
        lastEnd_.tv_sec = INT_MAX;
        lastEnd_.tv_usec = INT_MAX;
    } else {
        currentType_ = TOUCH_ENDED;
    }
}
