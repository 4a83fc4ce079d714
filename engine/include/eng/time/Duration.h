#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// The longest time the engine keeps, 2^31 s (about 68 years): exact as a float and as a double, and
// small enough in nanoseconds that a due time (now + duration) or the sum of a few durations still
// fits in 64 bits.
inline constexpr double kMaxSeconds = 2147483648.0;
inline constexpr std::int64_t kMaxNanos = std::int64_t{2147483648} * 1000000000;

// Durations arrive as float seconds; they are rounded to whole microseconds so that decimal values such
// as 0.1f land on exact frame times instead of one nanosecond past them. Nothing, a negative time and
// NaN are 0; anything longer than kMaxSeconds, infinity included, is kMaxNanos (never, in practice).
inline std::int64_t nanosFromSeconds(double seconds) {
    if (!(seconds > 0))
        return 0;
    if (!(seconds < kMaxSeconds))
        return kMaxNanos;
    return static_cast<std::int64_t>(std::llround(seconds * 1e6)) * 1000;
}

// Frame times are whole nanoseconds (floor(k × 1e9 / 60)), so scaled sums can fall a few nanoseconds short
// of an exact duration; comparisons of due times allow this much.
inline constexpr std::int64_t kTimeSlackNanos = 50;

inline float secondsFromNanos(std::int64_t nanos) {
    return static_cast<float>(static_cast<double>(nanos) / 1e9);
}

} // namespace eng
