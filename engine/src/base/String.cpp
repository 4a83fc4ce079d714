/*
 * A reference-counted string that converts its text to other types on demand.
 */
#include "eng/base/String.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

namespace eng {

String* String::create(const std::string& value) {
    auto* s = new String(value);
    s->autorelease();
    return s;
}

// Reads the leading integer and clamps it: "12abc" gives 12, "abc" gives 0 and "3000000000" gives
// INT_MAX.
int String::intValue() const {
    errno = 0;
    const long long v = std::strtoll(value_.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

double String::doubleValue() const {
    return std::strtod(value_.c_str(), nullptr);
}

// "TRUE" and "7" are true; "yes" and "0.5" are false because their integer value is 0.
bool String::boolValue() const {
    return strcasecmp(value_.c_str(), "true") == 0 || intValue() != 0;
}

} // namespace eng
