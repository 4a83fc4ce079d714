#pragma once

#include "eng/action/ActionInterval.h"

namespace eng {

// What a progress action drives: the progress bar implements it.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

// From the bar's percentage at the start to the given one. On a target that is not a progress target
// it does nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo(float duration, float from, float to, bool fromCurrent)
        : ActionInterval(duration), from_(from), to_(to), fromCurrent_(fromCurrent) {}

    float from_, to_;
    bool fromCurrent_;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);

private:
    using ProgressTo::ProgressTo;
};

} // namespace eng
