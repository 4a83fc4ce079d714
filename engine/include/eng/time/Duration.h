#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// Durations arrive as float seconds; they are rounded to whole microseconds so that decimal values such
// as 0.1f land on exact frame times instead of one nanosecond past them.
inline std::int64_t nanosFromSeconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    return static_cast<std::int64_t>(std::llround(seconds * 1e6)) * 1000;
}

// Frame times are whole nanoseconds (floor(k × 1e9 / 60)), so scaled sums can fall a few nanoseconds short
// of an exact duration; comparisons of due times allow this much.
inline constexpr std::int64_t kTimeSlackNanos = 50;

inline float secondsFromNanos(std::int64_t nanos) {
    return static_cast<float>(static_cast<double>(nanos) / 1e9);
}

} // namespace eng
