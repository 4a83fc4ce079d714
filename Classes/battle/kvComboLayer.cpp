/*
 * Shows a combo count in four bound digit sprites and can step it one by one towards a target.
 * ToNumber sets the target and starts a timer, MoveToNumber advances the shown number on each tick
 * through SetNumber, and the timer is removed when the two meet.
 */
#include "battle/kvComboLayer.h"

#include "battle/CounterDigits.h"
#include "eng/node/Sprite.h"

#include <cstring>

kvComboLayer* kvComboLayer::create() {
    auto* layer = new kvComboLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvComboLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (std::strcmp(name, "SPR_AFTERCOMBO1_BCU2") == 0)
        unitsAfter_ = sprite;
    else if (std::strcmp(name, "SPR_AFTERCOMBO2_BCU2") == 0)
        tensAfter_ = sprite;
    else if (std::strcmp(name, "SPR_BEFORECOMBO1_BCU2") == 0)
        unitsBefore_ = sprite;
    else if (std::strcmp(name, "SPR_BEFORECOMBO2_BCU2") == 0)
        tensBefore_ = sprite;
    else
        return false;
    return true;
}

void kvComboLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
}

void kvComboLayer::SetNumber(unsigned int n) {
    // The shown value is stored because ToNumber and MoveToNumber count on from it.
    shownNumber_ = n;
    CounterDigits::show(n, CounterDigits::comboStyle(n), unitsAfter_, unitsBefore_, tensAfter_, tensBefore_);
}

void kvComboLayer::ToNumber(unsigned int n, float duration) {
    // Equal numbers would give zero steps, and so a division by zero and a wrapped repeat count
    // below.
    if (n == shownNumber_)
        return;
    targetNumber_ = n;
    // The larger value comes first because the operands are unsigned.
    const unsigned int steps = n > shownNumber_ ? n - shownNumber_ : shownNumber_ - n;
    const auto step = static_cast<eng::SEL_SCHEDULE>(&kvComboLayer::MoveToNumber);
    // A count already running takes the new pace.
    unschedule(step);
    // The first tick is not a repeat, hence steps - 1. Going from 3 to 8 in 1 second gives 5
    // steps, 0.2 seconds apart, with 4 repeats.
    schedule(step, duration / static_cast<float>(steps), steps - 1, 0.0f);
}

void kvComboLayer::MoveToNumber(float) {
    if (shownNumber_ < targetNumber_)
        SetNumber(shownNumber_ + 1);
    else if (shownNumber_ > targetNumber_)
        SetNumber(shownNumber_ - 1);
    if (shownNumber_ == targetNumber_)
        unschedule(static_cast<eng::SEL_SCHEDULE>(&kvComboLayer::MoveToNumber));
}
