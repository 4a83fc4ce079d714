#pragma once

namespace eng {

// Returns the engine to the state of a fresh process: the director's scenes, the scheduler, the action
// manager, the touch dispatcher and every singleton that registered a reset hook (run newest first).
using ResetHook = void (*)();
void addResetHook(ResetHook hook);
void removeResetHook(ResetHook hook);
void resetAll();

} // namespace eng
