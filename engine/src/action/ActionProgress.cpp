/*
 * Moves the percentage of a node that is also a ProgressTarget in a straight line over time; on
 * other nodes the action runs its length without effect.
 */
#include "eng/action/ActionProgress.h"

#include "eng/node/Node.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo(duration, 0, percentage, true);
    a->autorelease();
    return a;
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo(duration, fromPercentage, toPercentage, false);
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Only ProgressTo reads the current value: from 40 to 100 it passes 70 halfway.
    if (fromCurrent_)
        if (auto* p = dynamic_cast<ProgressTarget*>(target))
            from_ = p->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTarget*>(target_))
        p->setPercentage(from_ + (to_ - from_) * t);
}

} // namespace eng
