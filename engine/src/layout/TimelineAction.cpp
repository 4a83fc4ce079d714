/*
 * Passes each time step of the action to its animation manager until the run is done or detached.
 */
#include "TimelineAction.h"

#include "eng/layout/AnimationManager.h"

namespace eng {

TimelineAction* TimelineAction::create(AnimationManager* manager) {
    auto* action = new TimelineAction(manager);
    action->autorelease();
    return action;
}

void TimelineAction::step(std::int64_t dtNanos) {
    if (manager_ && !done_)
        manager_->stepRun(this, dtNanos);
}

void TimelineAction::stop() {
    if (manager_ && !done_) {
        // Both members change before the manager is told, so a stop or step made from inside that
        // call does nothing.
        AnimationManager* manager = manager_;
        manager_ = nullptr;
        done_ = true;
        manager->runStopped(this);
    }
    Action::stop();
}

} // namespace eng
