/*
 * Declares the actions that take time: a common base that counts elapsed nanoseconds, compound
 * actions that drive other actions, and simple ones that change one property of a node. Simple
 * actions take their start values in startWithTarget and set the property from a progress value in
 * update. Sequence, Spawn and Repeat also override updateTime, because they have to pass elapsed
 * time on to their parts. Constructors are not public, so objects come from the create functions.
 */
#pragma once

#include "eng/action/Action.h"
#include "eng/base/Color.h"
#include "eng/base/Geometry.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace eng {

// An action spread over a duration; a duration of zero or less finishes on its first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    // Without started_, an action of zero duration would count as done before its first step,
    // since 0 >= 0 already holds.
    bool isDone() const override { return started_ && elapsed_ >= duration_; }
    void step(std::int64_t dtNanos) override;
    void updateTime(std::int64_t elapsedNanos) override;
    std::int64_t getElapsedNanos() const { return elapsed_; }

protected:
    // Seconds become integer nanoseconds here, so 0.5 is held as 500,000,000 and the test in
    // isDone compares integers.
    explicit ActionInterval(float duration) { setDurationSeconds(duration); }

private:
    std::int64_t elapsed_ = 0;
    bool started_ = false;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

private:
    using ActionInterval::ActionInterval;
};

// The actions one after another; each starts when the one before ends.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Sequence() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // Elapsed time, unlike a single progress value, shows where each part stands. With parts of 1
    // s and 2 s, 1.5 s elapsed means the first is over and the second is 0.5 s in.
    void updateTime(std::int64_t elapsedNanos) override;

private:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> actions_;
    // Marks the part whose turn it is and whether it has been started. Starting a part only on its
    // turn lets it take its start values from what the earlier parts left behind.
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

// The actions together; the duration is the longest one's.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two);
    ~Spawn() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(std::int64_t elapsedNanos) override;

private:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> actions_;
    // Parts of unequal length end at different times, so each needs its own flag. With parts of 1
    // s and 3 s, the first is over for the last 2 s of the Spawn.
    std::vector<bool> finished_;
};

// The inner action n times (n = 0 is an action of no length that does nothing).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void updateTime(std::int64_t elapsedNanos) override;

private:
    Repeat(FiniteTimeAction* action, unsigned int times);

    FiniteTimeAction* inner_;
    unsigned int times_;
    // Whole runs of the inner action so far. With an inner action of 2 s, 5 s elapsed means two
    // whole runs and 1 s of the third.
    unsigned int completed_ = 0;
};

// The inner action again and again; never done.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    // Since this never turns true, the action has to be removed to end it. The class derives from
    // Action and not FiniteTimeAction, so it cannot be a part of a Sequence, Spawn or Repeat.
    bool isDone() const override { return false; }
    void step(std::int64_t dtNanos) override;

private:
    explicit RepeatForever(FiniteTimeAction* action);

    FiniteTimeAction* inner_;
    // Counted here because this class is not an ActionInterval and inherits no elapsed time.
    std::int64_t innerElapsed_ = 0;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, const Point& end, const Point& delta, bool relative)
        : ActionInterval(duration), end_(end), delta_(delta), relative_(relative) {}

    Point start_, end_, delta_;
    // Tells the two uses of the class apart: MoveTo is created with an end point, MoveBy with a
    // delta. MoveBy overrides nothing, so both share startWithTarget and update, and a change
    // there affects both.
    bool relative_;
};

class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, const Point& delta);

private:
    using MoveTo::MoveTo;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float x, float y, bool relative)
        : ActionInterval(duration), endX_(x), endY_(y), relative_(relative) {}

    float startX_ = 1, startY_ = 1, endX_, endY_;
    // Tells whether endX_ and endY_ came from ScaleTo or ScaleBy, which share the fields and the
    // overrides above.
    bool relative_;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);

private:
    using ScaleTo::ScaleTo;
};

// Turns the shorter way: the start is taken modulo 360 and the difference wrapped into (-180, 180].
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}

    // With the node at 350 degrees and a target of 10, the plain difference of -340 wraps to 20,
    // so the node turns on through 360 instead of almost all the way back.
    float start_ = 0, end_, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}

    // Kept as given, without the wrapping of RotateTo, so 720 stays 720.
    float start_ = 0, delta_;
};

// Opacity from 0 to 255.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    // There is no startWithTarget override here, so the node's current opacity is not captured: a
    // half-transparent node starts again from 0. FadeTo is the one that continues from the current
    // value.
    void update(float t) override;

private:
    using ActionInterval::ActionInterval;
};

// Opacity from 255 to 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    void update(float t) override;

private:
    using ActionInterval::ActionInterval;
};

// Opacity from the value at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    FadeTo(float duration, std::uint8_t opacity) : ActionInterval(duration), to_(opacity) {}

    // The 255 only fills the field until startWithTarget captures the node's opacity.
    std::uint8_t from_ = 255, to_;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& to) : ActionInterval(duration), to_(to) {}

    Color3B from_, to_;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short dr, short dg, short db);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy(float duration, short dr, short dg, short db)
        : ActionInterval(duration), dr_(dr), dg_(dg), db_(db) {}

    // Shorts rather than bytes, because a delta may be negative and a sum may leave the range of a
    // byte: 200 + 100 is 300.
    short fromR_ = 0, fromG_ = 0, fromB_ = 0, dr_, dg_, db_;
};

} // namespace eng
