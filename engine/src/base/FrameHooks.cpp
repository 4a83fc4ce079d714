/*
 * Keeps a process-wide hook list that the director runs after a frame's actions and timers, and
 * skips while paused.
 */
#include "eng/base/FrameHooks.h"

#include "eng/base/HookList.h"

namespace eng {

namespace {
HookList& hooks() {
    static HookList h;
    return h;
}
} // namespace

void addSchedulerStepHook(FrameHook hook) {
    hooks().add(hook);
}

void removeSchedulerStepHook(FrameHook hook) {
    hooks().remove(hook);
}

void runSchedulerStepHooks() {
    for (FrameHook hook : hooks().snapshot())
        hook();
}

} // namespace eng
