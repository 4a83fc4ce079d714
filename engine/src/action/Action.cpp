/*
 * Starting an action sets both target pointers and stopping clears only target_, while durations
 * convert between float seconds and stored nanoseconds.
 */
#include "eng/action/Action.h"

#include "eng/time/Duration.h"

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

float FiniteTimeAction::getDuration() const {
    return secondsFromNanos(duration_);
}

void FiniteTimeAction::setDurationSeconds(float seconds) {
    duration_ = nanosFromSeconds(seconds);
}

} // namespace eng
