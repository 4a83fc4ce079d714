/*
 * Supplies wall, elapsed and processor time from either the system or a virtual clock that moves
 * only through advance. In virtual mode all three derive from one nanosecond counter, so they stay
 * in step.
 */
#include "eng/time/Clock.h"

#include <chrono>
#include <cstdio>

namespace eng {

namespace {
bool g_virtual = false;
std::time_t g_start = 0;
std::int64_t g_virtualNanos = 0;

std::int64_t steadyNanos() {
    // Set on the first call, so system elapsed time counts from then.
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - origin)
        .count();
}
} // namespace

void Clock::useVirtual(std::time_t startWallSeconds) {
    g_virtual = true;
    g_start = startWallSeconds;
    // Each switch to virtual time restarts the counter at zero.
    g_virtualNanos = 0;
}

void Clock::useSystem() {
    g_virtual = false;
}

bool Clock::isVirtual() {
    return g_virtual;
}

void Clock::advance(std::int64_t nanos) {
    // Zero and negative steps are dropped, so virtual time cannot run backwards.
    if (g_virtual && nanos > 0)
        g_virtualNanos += nanos;
}

std::int64_t Clock::elapsedNanos() {
    return g_virtual ? g_virtualNanos : steadyNanos();
}

std::time_t Clock::wallSeconds() {
    if (g_virtual)
        return g_start + static_cast<std::time_t>(g_virtualNanos / 1000000000);
    return std::time(nullptr);
}

timeval Clock::timeOfDay() {
    timeval tv{};
    if (g_virtual) {
        tv.tv_sec = g_start + static_cast<std::time_t>(g_virtualNanos / 1000000000);
        // With a start of 100 and 1,500,000,000 nanoseconds elapsed, this yields 101 seconds and
        // 500,000 microseconds.
        tv.tv_usec = static_cast<suseconds_t>((g_virtualNanos % 1000000000) / 1000);
    } else {
        gettimeofday(&tv, nullptr);
    }
    return tv;
}

double Clock::processorSeconds() {
    if (g_virtual)
        return static_cast<double>(g_virtualNanos) / 1e9;
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

std::int64_t Clock::monotonicMilliseconds() {
    return elapsedNanos() / 1000000;
}

std::time_t Clock::parseLocal(const std::string& text) {
    std::tm tm{};
    int consumed = 0;
    // %n stores how many characters were read; comparing that with the length rejects trailing
    // text.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &consumed) != 6 ||
        static_cast<size_t>(consumed) != text.size())
        return -1;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value makes mktime work out whether daylight saving applies.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace eng
