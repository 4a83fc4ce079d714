#pragma once

#include "eng/base/Ref.h"

#include <cstdint>

namespace eng {

class Node;

// An action changes its target over time. The action manager starts it at once (start values are
// captured then) and steps it from the next frame on, with integer nanoseconds of scaled time.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual bool isDone() const { return true; }
    virtual void step(std::int64_t dtNanos) {}
    // Progress in [0, 1].
    virtual void update(float t) {}

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a known duration; compound actions drive their parts by elapsed time.
class FiniteTimeAction : public Action {
public:
    float getDuration() const;
    std::int64_t getDurationNanos() const { return duration_; }
    // Brings the action to the state at the given elapsed time (clamped to the duration).
    virtual void updateTime(std::int64_t elapsedNanos) = 0;

protected:
    FiniteTimeAction() = default;
    void setDurationSeconds(float seconds);

    std::int64_t duration_ = 0;
};

} // namespace eng
