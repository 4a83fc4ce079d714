#pragma once

#include "eng/action/Action.h"

namespace eng {

class AnimationManager;

// The root node's action that drives one run of an animation manager. It ends when the manager says
// so, or when the manager drops it (a replaced run).
class TimelineAction : public Action {
public:
    static TimelineAction* create(AnimationManager* manager);

    bool isDone() const override { return done_; }
    void step(std::int64_t dtNanos) override;
    // Stopped from outside (the root's clean-up): the run ends without a report.
    void stop() override;
    void finish() { done_ = true; }
    void detach() {
        manager_ = nullptr;
        done_ = true;
    }

private:
    explicit TimelineAction(AnimationManager* manager) : manager_(manager) {}
    AnimationManager* manager_;
    bool done_ = false;
};

} // namespace eng
