#pragma once

namespace eng {

// Work that runs on the game thread at the scheduler step of every frame (after the due timers),
// for services outside the node tree such as the HTTP client's answer delivery.
using FrameHook = void (*)();
void addSchedulerStepHook(FrameHook hook);
void removeSchedulerStepHook(FrameHook hook);
void runSchedulerStepHooks();

} // namespace eng
