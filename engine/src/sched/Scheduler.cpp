/*
 * Calls member functions on targets at intervals, on a clock of scaled nanoseconds. advanceTime
 * moves the clock, then update runs the timers that are due. Timers sit in one vector, while
 * targets_ keeps a timer count and pause state for each target that has live timers. Targets are
 * not retained; a hook on Ref destruction removes their timers from every live scheduler. Removal
 * only marks a timer dead, and compact erases it once no pass is running, so callbacks may
 * schedule and unschedule freely.
 */
#include "eng/sched/Scheduler.h"

#include "eng/base/Ref.h"
#include "eng/node/Node.h"
#include "eng/time/Duration.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A function-local static, so it exists even for a scheduler built during static initialisation.
std::vector<Scheduler*>& liveSchedulers() {
    static std::vector<Scheduler*> s;
    return s;
}
// The cast makes Node::update callable through a Ref pointer, which holds only when the target
// really is a Node; scheduleUpdate ensures that by its parameter type.
const SEL_SCHEDULE kUpdateSelector = static_cast<SEL_SCHEDULE>(&Node::update);
} // namespace

Scheduler::Scheduler() {
    // One hook serves all schedulers: the first adds it and the last to go removes it.
    if (liveSchedulers().empty())
        Ref::addDestroyHook(&Scheduler::onRefDestroyed);
    liveSchedulers().push_back(this);
}

Scheduler::~Scheduler() {
    auto& s = liveSchedulers();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    if (s.empty())
        Ref::removeDestroyHook(&Scheduler::onRefDestroyed);
}

void Scheduler::onRefDestroyed(Ref* ref) {
    for (Scheduler* s : liveSchedulers())
        if (s->targets_.count(ref))
            s->unscheduleAllForTarget(ref);
}

// A target's own time stands still during a pause. Paused at 5 s and resumed at 8 s, it has a
// pausedTotal of 3 s and continues from 5 s, so due times need no shifting.
std::int64_t Scheduler::targetNow(const TargetState& state) const {
    return (state.paused ? state.pausedAt : now_) - state.pausedTotal;
}

// The paused argument counts only for a target without live timers; a known target keeps its
// present state.
Scheduler::TargetState& Scheduler::stateFor(Ref* target, bool paused) {
    auto it = targets_.find(target);
    if (it != targets_.end())
        return it->second;
    TargetState& state = targets_[target];
    state.paused = paused;
    state.pausedAt = now_;
    return state;
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target || isScheduled(selector, target))
        return;
    TargetState& state = stateFor(target, paused);
    const std::int64_t start = targetNow(state);
    const std::int64_t intervalNs = nanosFromSeconds(interval);
    const std::int64_t delayNs = nanosFromSeconds(delay);
    // A positive delay replaces the first interval instead of adding to it: interval 1 and delay 3
    // fire at 3, 4 and 5 seconds. Without a delay the first call comes after one interval.
    const std::int64_t due = start + (delayNs > 0 ? delayNs : intervalNs);
    timers_.push_back(Timer{target, selector, intervalNs, repeat, due, start, 0, false});
    ++state.timers;
}

void Scheduler::scheduleUpdate(Node* target, int priority, bool paused) {
    schedule(kUpdateSelector, target, 0, kRepeatForever, 0, paused);
}

void Scheduler::unscheduleUpdate(Node* target) {
    unschedule(kUpdateSelector, target);
}

// Drops the target's entry together with its last timer, so its pause state is forgotten too.
// Iterators into targets_ for that target are invalid afterwards.
void Scheduler::kill(Timer& timer) {
    if (timer.dead)
        return;
    timer.dead = true;
    needsCompact_ = true;
    auto it = targets_.find(timer.target);
    if (it != targets_.end() && --it->second.timers <= 0)
        targets_.erase(it);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    for (Timer& t : timers_)
        if (!t.dead && t.target == target && t.selector == selector)
            kill(t);
    if (!inPass_)
        compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (Timer& t : timers_)
        if (!t.dead && t.target == target)
            kill(t);
    targets_.erase(target);
    if (!inPass_)
        compact();
}

void Scheduler::unscheduleAll() {
    // Sets the flags directly, since the counts that kill maintains are cleared as a whole below.
    for (Timer& t : timers_)
        t.dead = true;
    targets_.clear();
    needsCompact_ = true;
    if (!inPass_)
        compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    for (const Timer& t : timers_)
        if (!t.dead && t.target == target && t.selector == selector)
            return true;
    return false;
}

bool Scheduler::hasTimers(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.timers > 0;
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || it->second.paused)
        return;
    it->second.paused = true;
    it->second.pausedAt = now_;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end() || !it->second.paused)
        return;
    it->second.pausedTotal += now_ - it->second.pausedAt;
    it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

std::int64_t Scheduler::advanceTime(std::int64_t dtNanos) {
    // Accumulated unrounded, so that a scale such as 1.5 does not drift by a rounding each frame.
    scaledAccum_ += static_cast<double>(dtNanos) * static_cast<double>(timeScale_);
    // With steps of 3 ns at scale 1.5 the sums 4.5 and 9 round to 5 and 9, so the deltas are 5 and
    // 4 and add up exactly.
    const auto next = static_cast<std::int64_t>(std::llround(scaledAccum_));
    lastDelta_ = next - now_;
    now_ = next;
    return lastDelta_;
}

void Scheduler::update() {
    inPass_ = true;
    // Timers scheduled during the pass sit past this bound and first fire in a later frame.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        Timer& t = timers_[i];
        if (t.dead)
            continue;
        auto it = targets_.find(t.target);
        if (it == targets_.end() || it->second.paused)
            continue;
        const std::int64_t tnow = targetNow(it->second);
        // The slack lets a timer fire when the clock falls short of the due time by a tiny amount,
        // instead of waiting another frame.
        if (tnow + kTimeSlackNanos < t.due)
            continue;
        const float dt = secondsFromNanos(tnow - t.last);
        t.last = tnow;
        ++t.runs;
        // Copied out because the callback may add timers and reallocate the vector, which would
        // leave t dangling.
        Ref* target = t.target;
        const SEL_SCHEDULE selector = t.selector;
        // The repeat count excludes the first call, so a repeat of 2 gives three calls.
        if (t.repeat != kRepeatForever && t.runs > t.repeat)
            kill(t); // before the call, so that the callback may schedule the pair again
        else
            t.due += t.interval;
        (target->*selector)(dt);
    }
    inPass_ = false;
    compact();
}

// Moves elements within the vector, so it must not run while update is walking it by index.
void Scheduler::compact() {
    if (!needsCompact_)
        return;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                  timers_.end());
    needsCompact_ = false;
}

void Scheduler::reset() {
    unscheduleAll();
    now_ = 0;
    scaledAccum_ = 0;
    lastDelta_ = 0;
    timeScale_ = 1.0f;
}

} // namespace eng
