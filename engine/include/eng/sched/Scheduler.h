#pragma once

#include "eng/base/Selectors.h"

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace eng {

class Node;
class Ref;

// Timers of (target, selector) pairs on a scaled clock of integer nanoseconds. A timer fires at most
// once per frame; due timers fire in the order they were scheduled. Targets are not retained: a dying
// Ref drops its timers through the destroy hook.
class Scheduler {
public:
    static constexpr unsigned int kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // First run after delay (or, with no delay, after interval), then every interval; repeat = n gives
    // at most n + 1 runs. Scheduling a pair that is already scheduled changes nothing.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        schedule(selector, target, interval, kRepeatForever, 0, paused);
    }
    // The node's update(dt) every frame. The priority is kept for callers; updates fire in scheduling
    // order with the other timers.
    void scheduleUpdate(Node* target, int priority, bool paused);
    void unscheduleUpdate(Node* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    bool hasTimers(const Ref* target) const;

    // A paused target's time stands still: its timers resume where they were.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }

    // Moves the scaled clock by dt × time scale and returns the scaled dt (start of a frame).
    std::int64_t advanceTime(std::int64_t dtNanos);
    // Fires the due timers (the scheduler step of the frame).
    void update();
    std::int64_t scaledNanos() const { return now_; }
    std::int64_t lastDeltaNanos() const { return lastDelta_; }

    // Drops every timer and returns to time zero and scale 1.
    void reset();

private:
    struct Timer {
        Ref* target;
        SEL_SCHEDULE selector;
        std::int64_t interval;
        unsigned int repeat;
        std::int64_t due;  // target time
        std::int64_t last; // target time of the last run (or of scheduling)
        unsigned int runs;
        bool dead;
    };
    struct TargetState {
        bool paused = false;
        std::int64_t pausedAt = 0;
        std::int64_t pausedTotal = 0;
        int timers = 0;
    };

    std::int64_t targetNow(const TargetState& state) const;
    TargetState& stateFor(Ref* target, bool paused);
    void kill(Timer& timer);
    void compact();
    static void onRefDestroyed(Ref* ref);

    std::vector<Timer> timers_;
    std::unordered_map<const Ref*, TargetState> targets_;
    std::int64_t now_ = 0;
    double scaledAccum_ = 0;
    std::int64_t lastDelta_ = 0;
    float timeScale_ = 1.0f;
    bool inPass_ = false;
    bool needsCompact_ = false;
};

} // namespace eng
