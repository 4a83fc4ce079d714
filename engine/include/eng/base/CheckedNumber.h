#pragma once

#include "eng/time/Duration.h"

#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

namespace eng {

// A number read from a file (a layout, a property list, the settings, downloaded data) turned into one
// of the engine's time or integer types. A file is outside input: a value that is not finite, is
// negative where a time is meant, or lies beyond the type's range gives nothing, and the reader takes
// its bad-file path instead of converting it (which would be undefined).

// Seconds of 0 to kMaxSeconds, as the float the engine keeps them in.
inline std::optional<float> checkedSeconds(double seconds) {
    if (!(seconds >= 0 && seconds <= kMaxSeconds))
        return std::nullopt;
    return static_cast<float>(seconds);
}

// A finite number that a float holds, rounded to the nearest float.
inline std::optional<float> checkedFloat(double value) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(value);
}

// The value truncated toward zero, when that fits Int.
template <class Int> std::optional<Int> checkedInteger(double value) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
    const double whole = std::trunc(value);
    // 2^digits is one past the largest value and, negated, the smallest of a signed type; both exact.
    // NaN and the infinities fail the comparison.
    const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    const double lowest = std::is_signed_v<Int> ? -limit : 0.0;
    if (!(whole >= lowest && whole < limit))
        return std::nullopt;
    return static_cast<Int>(whole);
}

// An integer of a wider type, when it fits Int.
template <class Int, class From>
requires std::is_integral_v<From> std::optional<Int> checkedInteger(From value) {
    static_assert(std::is_integral_v<Int> && !std::is_same_v<Int, bool>);
    if (!std::in_range<Int>(value))
        return std::nullopt;
    return static_cast<Int>(value);
}

} // namespace eng
