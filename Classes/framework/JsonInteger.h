#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Json {
class Value;
}

// The game's rule for reading integers out of JSON values, the same on every platform.
// Strings convert in base 10 as the 32-bit C library's strtol/strtoul do (saturating); arrays and
// objects, out-of-range reals and unsigned values beyond the signed range throw std::runtime_error.
int JsonAsInt(const Json::Value& value);
unsigned int JsonAsUInt(const Json::Value& value);

// Base-10 text conversions of the 32-bit C library, computed with 64-bit arithmetic.
std::int32_t TextToLong32(std::string_view text);   // strtol (also atoi and atol)
std::uint32_t TextToULong32(std::string_view text); // strtoul
