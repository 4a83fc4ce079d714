/*
 * Bends the progress of an inner action: the wrapper runs the clock over the inner action's
 * length, passes each fraction through ease and hands the result to the inner update. The inner
 * action never counts time itself, but it is started and stopped together with the wrapper.
 */
#include "eng/action/ActionEase.h"

#include <cmath>
#include <numbers>

namespace eng {

// The inner action must not be null, since it is used at once; the create functions below return
// null before getting here.
ActionEase::ActionEase(FiniteTimeAction* inner) : ActionInterval(0), inner_(inner) {
    inner_->retain();
    duration_ = inner_->getDurationNanos();
}

ActionEase::~ActionEase() {
    inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(t));
}

// Each create returns an autoreleased object, so a caller that keeps it has to retain it.
#define ENG_DEFINE_EASE_CREATE(Name)                                                                         \
    Name* Name::create(FiniteTimeAction* inner) {                                                            \
        if (!inner)                                                                                          \
            return nullptr;                                                                                  \
        auto* e = new Name(inner);                                                                           \
        e->autorelease();                                                                                    \
        return e;                                                                                            \
    }

ENG_DEFINE_EASE_CREATE(EaseExponentialIn)
ENG_DEFINE_EASE_CREATE(EaseExponentialOut)
ENG_DEFINE_EASE_CREATE(EaseSineOut)
ENG_DEFINE_EASE_CREATE(EaseBackIn)
ENG_DEFINE_EASE_CREATE(EaseBackOut)
ENG_DEFINE_EASE_CREATE(EaseBounceOut)

#undef ENG_DEFINE_EASE_CREATE

float EaseExponentialIn::ease(float t) const {
    return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
}

float EaseExponentialOut::ease(float t) const {
    // Without the case for 1 the curve would end at 1 - 1/1024, just short of the inner action's
    // end.
    return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

float EaseBackIn::ease(float t) const {
    const float overshoot = 1.70158f;
    // The result dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088, so
    // inner actions must accept fractions outside 0 to 1.
    return t * t * ((overshoot + 1) * t - overshoot);
}

float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    const float u = t - 1;
    return u * u * ((overshoot + 1) * u + overshoot) + 1;
}

float EaseBounceOut::ease(float t) const {
    // Four parabolas that meet at 1, since 7.5625 is 2.75 squared; the later three dip to 0.75,
    // 0.9375 and 0.984375.
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

} // namespace eng
