/*
 * Declares easing actions that differ only in their curve: ActionEase keeps the inner action and
 * the calls common to them, and each class made by the macro adds a create function and its own
 * ease().
 */
#pragma once

#include "eng/action/ActionInterval.h"

namespace eng {

// Runs the inner action on a reshaped time curve.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(FiniteTimeAction* inner);

private:
    FiniteTimeAction* inner_;
};

// The inherited constructor stays protected, as in ActionEase, so outside code has to go through
// create. The closing semicolon is part of the macro, which is why the uses below have none.
#define ENG_DECLARE_EASE(Name)                                                                               \
    class Name : public ActionEase {                                                                         \
    public:                                                                                                  \
        static Name* create(FiniteTimeAction* inner);                                                        \
        float ease(float t) const override;                                                                  \
                                                                                                             \
    private:                                                                                                 \
        using ActionEase::ActionEase;                                                                        \
    };

// A new curve needs a line here and definitions of its create and ease; everything else is
// inherited.
ENG_DECLARE_EASE(EaseExponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
ENG_DECLARE_EASE(EaseBounceOut)

#undef ENG_DECLARE_EASE

} // namespace eng
