/*
 * Converts JSON values and decimal text to 32-bit integers. The JSON functions switch on the
 * value's type: strings go through the text functions, which share one lenient parser and clamp
 * what is too large, while numbers outside the accepted range throw std::runtime_error, as do
 * arrays and objects. Null gives 0 and booleans give 0 or 1. Nothing here keeps state between
 * calls.
 */
#include "framework/JsonInteger.h"

#include <cstdint>
#include <json/value.h>
#include <limits>
#include <stdexcept>

namespace {

struct Parsed {
    bool negative = false;
    std::uint64_t magnitude = 0; // saturated well above the 32-bit range
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads leading blanks, one optional sign and then digits up to the first other character, without
// reporting an error: " -12abc" gives negative 12, while "" and "abc" give 0.
Parsed parse(std::string_view text) {
    constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
    Parsed p;
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        p.negative = text[i] == '-';
        ++i;
    }
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Once the magnitude reaches 2^40, further digits are skipped. The last step before that
        // stays below about 1.1e13, so 64 bits cannot overflow, and the result is still far above
        // both 32-bit limits, which lets the callers clamp correctly.
        if (p.magnitude < kCap) {
            p.magnitude = p.magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
        }
    }
    return p;
}

// A string value's bytes, without a copy.
std::string_view stringOf(const Json::Value& value) {
    const char* begin = nullptr;
    const char* end = nullptr;
    // The view points into the value's own storage, so it must not outlive or survive a change of
    // that value.
    return value.getString(&begin, &end) ? std::string_view(begin, static_cast<size_t>(end - begin))
                                         : std::string_view();
}

} // namespace

std::int32_t TextToLong32(std::string_view text) {
    const Parsed p = parse(text);
    if (p.negative) {
        // The negative side reaches one further: 2147483648 passes this test and is negated in 64
        // bits, where it fits, before narrowing to the minimum.
        return p.magnitude > std::uint64_t{2147483648u}
                   ? std::numeric_limits<std::int32_t>::min()
                   : static_cast<std::int32_t>(-static_cast<std::int64_t>(p.magnitude));
    }
    return p.magnitude > std::uint64_t{2147483647u} ? std::numeric_limits<std::int32_t>::max()
                                                    : static_cast<std::int32_t>(p.magnitude);
}

std::uint32_t TextToULong32(std::string_view text) {
    const Parsed p = parse(text);
    // The clamp comes before the sign is applied, so a too large negative text also gives the
    // maximum.
    if (p.magnitude > std::numeric_limits<std::uint32_t>::max()) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    const auto value = static_cast<std::uint32_t>(p.magnitude);
    // A minus sign wraps modulo 2^32, so "-1" becomes 4294967295 here, whereas a JSON number -1
    // makes JsonAsUInt throw.
    return p.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

int JsonAsInt(const Json::Value& value) {
    switch (value.type()) {
    case Json::nullValue:
        return 0;
    case Json::intValue: {
        const Json::LargestInt v = value.asLargestInt();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            throw std::runtime_error("integer out of signed integer range");
        }
        return static_cast<int>(v);
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        if (v >= static_cast<Json::LargestUInt>(std::numeric_limits<int>::max())) {
            throw std::runtime_error("integer out of signed integer range");
        }
        return static_cast<int>(v);
    }
    case Json::realValue: {
        const double v = value.asDouble();
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // before the cast, where it would be undefined behaviour. Accepted fractions are cut
        // toward zero: -3.9 gives -3.
        if (!(v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())) {
            throw std::runtime_error("Real out of signed integer range");
        }
        return static_cast<int>(v);
    }
    case Json::stringValue:
        return TextToLong32(stringOf(value));
    case Json::booleanValue:
        return value.asBool() ? 1 : 0;
    default:
        throw std::runtime_error("json: Type is not convertible to int");
    }
}

unsigned int JsonAsUInt(const Json::Value& value) {
    constexpr auto kMax = std::numeric_limits<unsigned int>::max();
    switch (value.type()) {
    case Json::nullValue:
        return 0;
    case Json::intValue: {
        const Json::LargestInt v = value.asLargestInt();
        if (v < 0) {
            throw std::runtime_error("Negative integer can not be converted to unsigned integer");
        }
        // The sign was ruled out above, so the cast to unsigned keeps the value and the comparison
        // is exact.
        if (static_cast<Json::LargestUInt>(v) > kMax) {
            throw std::runtime_error("integer out of unsigned integer range");
        }
        return static_cast<unsigned int>(v);
    }
    case Json::uintValue: {
        const Json::LargestUInt v = value.asLargestUInt();
        if (v > kMax) {
            throw std::runtime_error("integer out of unsigned integer range");
        }
        return static_cast<unsigned int>(v);
    }
    case Json::realValue: {
        const double v = value.asDouble();
        // NaN is rejected here too, and so is -0.5, although cutting its fraction would give 0.
        if (!(v >= 0.0 && v <= static_cast<double>(kMax))) {
            throw std::runtime_error("Real out of unsigned integer range");
        }
        return static_cast<unsigned int>(v);
    }
    case Json::stringValue:
        return TextToULong32(stringOf(value));
    case Json::booleanValue:
        return value.asBool() ? 1u : 0u;
    default:
        throw std::runtime_error("Type is not convertible to uint");
    }
}
