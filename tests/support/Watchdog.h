#pragma once

#include <string>

// A watchdog for test programs. A test still running after the limit (ORV_TEST_WATCHDOG_SECONDS,
// default 30, 0 turns it off) gets every thread's stack printed to standard error: this process's and
// those of the processes it started (content server, stand-in game server), again after each further
// period while it runs on. So a hang shows where it waits before CTest's time limit ends it. The test
// fails then, even if it finishes afterwards: taking the stacks can release a wait.
//
// The stacks come from gdb when it is installed (ORV_TEST_WATCHDOG_GDB names another binary, "none"
// skips it); without gdb, this process's threads print their own return addresses from a signal
// handler, and every process gets the kernel's view of each thread (state, wait channel, stack).
namespace testwatch {

// Starts the watchdog thread and registers the per-test listener; call after InitGoogleTest.
void install();

// The whole report, written to fd at once; `why` heads it.
void report(int fd, const std::string& why);

// How many reports the watchdog thread has finished.
int reportsWritten();

} // namespace testwatch
