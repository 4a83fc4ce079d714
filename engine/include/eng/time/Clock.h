#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <sys/time.h>

namespace eng {

// Every time reading of the game goes through here. The system mode reads the real clocks; the
// virtual mode is driven by the frame loop (integer nanoseconds), so tests and the headless host
// see the same times on every run.
class Clock {
public:
    // Virtual mode starting at the given wall-clock second (local time is the process time zone).
    static void useVirtual(std::time_t startWallSeconds);
    static void useSystem();
    static bool isVirtual();

    // Moves virtual time forward; ignored in system mode.
    static void advance(std::int64_t nanos);
    // Virtual nanoseconds since useVirtual, or monotonic nanoseconds since the first reading.
    static std::int64_t elapsedNanos();

    static std::time_t wallSeconds();            // time()
    static timeval timeOfDay();                  // gettimeofday()
    static double processorSeconds();            // clock() / CLOCKS_PER_SEC
    static std::int64_t monotonicMilliseconds(); // a steady millisecond counter

    // "YYYY-mm-dd HH:MM:SS" in local time, -1 when it does not parse.
    static std::time_t parseLocal(const std::string& text);
};

} // namespace eng
