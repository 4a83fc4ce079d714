/*
 * Turns configuration texts into numbers: the read functions fetch the text by key and pass it to
 * the converters, which answer 0 for unusable input.
 */
#include "data/ConfigNumber.h"

#include "data/kvSqlite3Mgr.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

float ConfigNumber::readFloat(const std::string& key) {
    return toFloat(kvSqlite3Mgr::sharedInstance()->getConfigTable(key));
}

int ConfigNumber::readInt(const std::string& key) {
    return toInt(kvSqlite3Mgr::sharedInstance()->getConfigTable(key));
}

float ConfigNumber::toFloat(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // "1.5x" gives 1.5; for "abc" end stays at begin and the result is 0.
    const float value = std::strtof(begin, &end);
    // "inf", "nan" and overflows are no usable tuning value either.
    return end == begin || !std::isfinite(value) ? 0.0f : value;
}

int ConfigNumber::toInt(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol sets errno only on failure, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    // Where long has 64 bits, 3000000000 parses without ERANGE, and only the comparison with
    // INT_MAX catches it.
    if (end == begin || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return 0;
    return static_cast<int>(value);
}
