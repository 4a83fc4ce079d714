/*
 * Actions that last for a time: containers that run other actions in order, together or
 * repeatedly, and motions that blend a node's property from its value at start. step adds frame
 * time and calls updateTime with nanoseconds; motions turn that into a fraction for update, while
 * containers share it out among their children. An ease calls update directly, so containers turn
 * the fraction back into time. A callback may stop the whole tree, so containers test target_
 * after running a child. An action must be started before it is stepped.
 */
#include "eng/action/ActionInterval.h"

#include "eng/node/Node.h"
#include "eng/time/Duration.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
template <class T> T* autoreleased(T* object) {
    object->autorelease();
    return object;
}

// Drops null entries, so the containers can use their children unchecked and a sequence of one
// action and null simply runs the one.
std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions)
        if (a)
            out.push_back(a);
    return out;
}
} // namespace

// --- ActionInterval -----------------------------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    started_ = false;
}

void ActionInterval::step(std::int64_t dtNanos) {
    started_ = true;
    // A negative frame time counts as zero, so the clock never runs backwards.
    elapsed_ += std::max<std::int64_t>(dtNanos, 0);
    // Ending up to kTimeSlackNanos short counts as the end; otherwise a rounding error in the
    // frame times would cost one more frame.
    if (elapsed_ < duration_ && elapsed_ + kTimeSlackNanos >= duration_)
        elapsed_ = duration_;
    updateTime(std::min(elapsed_, duration_));
}

void ActionInterval::updateTime(std::int64_t elapsedNanos) {
    // An action of no length goes straight to its end value, which also avoids dividing by zero.
    if (duration_ <= 0) {
        update(1);
        return;
    }
    update(static_cast<float>(static_cast<double>(elapsedNanos) / static_cast<double>(duration_)));
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

// --- Sequence -----------------------------------------------------------------------------------------

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) : ActionInterval(0), actions_(actions) {
    // The children run one after another, so the lengths add up: 1 s, 0 s and 2 s make 3 s.
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        duration_ += a->getDurationNanos();
    }
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_)
        a->release();
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(nonNull(actions)));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create({one, two});
}

void Sequence::startWithTarget(Node* target) {
    // No child is started yet. Each starts when its turn comes, so a motion reads the position or
    // scale its predecessor left behind.
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Children before current_ were stopped when they finished and later ones never started, so at
    // most one needs stopping.
    if (currentStarted_ && current_ < actions_.size())
        actions_[current_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    // Reached when an ease drives the sequence: a fraction of 0.5 in a sequence of 3 s becomes 1.5
    // s.
    updateTime(
        static_cast<std::int64_t>(std::llround(static_cast<double>(t) * static_cast<double>(duration_))));
}

void Sequence::updateTime(std::int64_t elapsed) {
    std::int64_t start = 0;
    // The start of the current child is the sum of the lengths already finished.
    for (size_t i = 0; i < current_; ++i)
        start += actions_[i]->getDurationNanos();
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        const std::int64_t end = start + a->getDurationNanos();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // A child of no length ends where it starts, so it fails this test and completes in the
        // same call.
        if (elapsed + kTimeSlackNanos < end) {
            // The time can lie before the child's start, when the previous one ended within the
            // slack or an ease swings back, so it is held at 0.
            a->updateTime(std::max<std::int64_t>(elapsed - start, 0));
            return;
        }
        // The child gets its exact full length, so it reaches its end value however late the frame
        // is.
        a->updateTime(a->getDurationNanos());
        if (!target_)
            return; // stopped from inside the step (its target was cleaned up)
        a->stop();
        ++current_;
        currentStarted_ = false;
        start = end;
    }
}

// --- Spawn --------------------------------------------------------------------------------------------

Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions)
    : ActionInterval(0), actions_(actions), finished_(actions.size(), false) {
    for (FiniteTimeAction* a : actions_) {
        a->retain();
        // The children run side by side, so the longest one sets the length.
        duration_ = std::max(duration_, a->getDurationNanos());
    }
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_)
        a->release();
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(nonNull(actions)));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) {
    return create({one, two});
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // All children start at once and therefore read the same state of the node, unlike those of a
    // sequence.
    std::fill(finished_.begin(), finished_.end(), false);
    for (FiniteTimeAction* a : actions_)
        a->startWithTarget(target);
}

void Spawn::stop() {
    // Finished children were already stopped, and stopping them again could repeat side effects
    // such as restoring a frame.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i])
            actions_[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    updateTime(
        static_cast<std::int64_t>(std::llround(static_cast<double>(t) * static_cast<double>(duration_))));
}

void Spawn::updateTime(std::int64_t elapsed) {
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i])
            continue;
        FiniteTimeAction* a = actions_[i];
        // A child shorter than the group is held at its own end: with children of 1 s and 3 s, a
        // call at 2 s gives them 1 s and 2 s. The first is then stopped and skipped from there on.
        a->updateTime(std::min(elapsed, a->getDurationNanos()));
        if (!target_)
            return;
        if (elapsed + kTimeSlackNanos >= a->getDurationNanos()) {
            finished_[i] = true;
            a->stop();
        }
    }
}

// --- Repeat -------------------------------------------------------------------------------------------

Repeat::Repeat(FiniteTimeAction* action, unsigned int times)
    : ActionInterval(0), inner_(action), times_(times) {
    inner_->retain();
    duration_ = inner_->getDurationNanos() * static_cast<std::int64_t>(times_);
}

Repeat::~Repeat() {
    inner_->release();
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action)
        return nullptr;
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // With zero rounds the inner action is never started, and stop leaves it alone because
    // completed_ is not below times_.
    if (times_ > 0)
        inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (completed_ < times_)
        inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    updateTime(
        static_cast<std::int64_t>(std::llround(static_cast<double>(t) * static_cast<double>(duration_))));
}

void Repeat::updateTime(std::int64_t elapsed) {
    const std::int64_t d = inner_->getDurationNanos();
    // A long frame can finish several rounds: with a length of 0.5 s and three rounds, a first
    // call at 1.2 s completes two and gives the third 0.2 s. When the inner length is zero, all
    // rounds run in a single call.
    while (completed_ < times_ &&
           elapsed + kTimeSlackNanos >= d * static_cast<std::int64_t>(completed_ + 1)) {
        inner_->updateTime(d);
        if (!target_)
            return;
        inner_->stop();
        ++completed_;
        // After the last round the inner action stays stopped, which is what stop relies on when
        // it compares the counts.
        if (completed_ < times_)
            inner_->startWithTarget(target_);
    }
    if (completed_ < times_)
        inner_->updateTime(std::max<std::int64_t>(elapsed - d * static_cast<std::int64_t>(completed_), 0));
}

// --- RepeatForever ------------------------------------------------------------------------------------

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {
    inner_->retain();
}

RepeatForever::~RepeatForever() {
    inner_->release();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action)
        return nullptr;
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerElapsed_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Keeps only the time within the current round instead of the total, so the counter stays small
// however long the action runs.
void RepeatForever::step(std::int64_t dtNanos) {
    const std::int64_t d = inner_->getDurationNanos();
    innerElapsed_ += std::max<std::int64_t>(dtNanos, 0);
    if (d <= 0) {
        // A round of no length runs once a frame rather than without end.
        inner_->updateTime(0);
        if (!target_)
            return;
        // The restart rearms an inner action such as a callback, which would otherwise fire only
        // in the first frame.
        inner_->stop();
        inner_->startWithTarget(target_);
        innerElapsed_ = 0;
        return;
    }
    while (innerElapsed_ + kTimeSlackNanos >= d) {
        inner_->updateTime(d);
        if (!target_)
            return;
        inner_->stop();
        inner_->startWithTarget(target_);
        // The time beyond the round carries over, so rounds do not drift: 1.2 s with a length of
        // 0.5 s leaves 0.2 s. A round that ended within the slack would leave a negative rest,
        // which becomes 0.
        innerElapsed_ = std::max<std::int64_t>(innerElapsed_ - d, 0);
    }
    inner_->updateTime(innerElapsed_);
}

// --- motions ------------------------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) {
    return autoreleased(new MoveTo(duration, position, Point(), false));
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return autoreleased(new MoveBy(duration, Point(), delta, true));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read here and not in create, because the node may move before the action's
    // turn. From x = 10 to x = 30 the delta becomes 20; a MoveBy keeps the delta it was given.
    start_ = target->getPosition();
    if (!relative_)
        delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (target_)
        target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY, false));
}

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleBy(duration, scaleX, scaleY, true));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    // The relative form multiplies: a start scale of 2 and a factor of 1.5 end at 3 and pass 2.5
    // halfway.
    const float endX = relative_ ? startX_ * endX_ : endX_;
    const float endY = relative_ ? startY_ * endY_ : endY_;
    target_->setScaleX(startX_ + (endX - startX_) * t);
    target_->setScaleY(startY_ + (endY - startY_) * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are removed from the start angle, then the difference is shifted by one turn if
    // it goes the long way round. From 350 to 10 the difference of -340 becomes 20, so the node
    // ends at 370, the same direction as 10. A half turn either way becomes +180.
    start_ = std::fmod(target->getRotation(), 360.0f);
    diff_ = end_ - start_;
    if (diff_ > 180)
        diff_ -= 360;
    if (diff_ <= -180)
        diff_ += 360;
}

void RotateTo::update(float t) {
    if (target_)
        target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is not reduced here, so a delta of 720 really makes two full turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_)
        target_->setRotation(start_ + delta_ * t);
}

namespace {
std::uint8_t toByte(float v) {
    // Clamping matters because an ease can overshoot: a fade in at 1.1 gives 280.5, which would
    // not fit a byte and is held at 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

FadeIn* FadeIn::create(float duration) {
    return autoreleased(new FadeIn(duration));
}

void FadeIn::update(float t) {
    // The node's current opacity is ignored: a fade in begins at 0 and a fade out at 255, so a
    // half-visible node jumps on the first update.
    if (target_)
        target_->setOpacity(toByte(255.0f * t));
}

FadeOut* FadeOut::create(float duration) {
    return autoreleased(new FadeOut(duration));
}

void FadeOut::update(float t) {
    if (target_)
        target_->setOpacity(toByte(255.0f * (1.0f - t)));
}

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // This fade does begin at the current opacity: from 200 to 100, a quarter of the way gives
    // 175.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(toByte(from_ + (static_cast<float>(to_) - from_) * t));
}

TintTo* TintTo::create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return autoreleased(new TintTo(duration, Color3B(r, g, b)));
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    target_->setColor(Color3B(toByte(from_.r + (static_cast<float>(to_.r) - from_.r) * t),
                              toByte(from_.g + (static_cast<float>(to_.g) - from_.g) * t),
                              toByte(from_.b + (static_cast<float>(to_.b) - from_.b) * t)));
}

TintBy* TintBy::create(float duration, short dr, short dg, short db) {
    return autoreleased(new TintBy(duration, dr, dg, db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Color3B& c = target->getColor();
    // Each update works from these start values rather than the last colour, so rounding and
    // clamping do not build up. A channel at 200 with a change of 100 stays at 255 from about t =
    // 0.55 on.
    fromR_ = c.r;
    fromG_ = c.g;
    fromB_ = c.b;
}

void TintBy::update(float t) {
    if (!target_)
        return;
    target_->setColor(Color3B(toByte(fromR_ + dr_ * t), toByte(fromG_ + dg_ * t), toByte(fromB_ + db_ * t)));
}

} // namespace eng
