/*
 * Converts between date texts, broken-down local time and seconds since the epoch. Texts go
 * through one parser that turns failure into 0, and output is formatted from the stored seconds on
 * each call.
 */
#include "framework/kvDateTime.h"

#include <eng/time/Clock.h>

#include <cstring>
#include <limits>

namespace {

std::time_t parse(const std::string& text, const char* format) {
    std::tm tm{};
    if (::strptime(text.c_str(), format, &tm) == nullptr) {
        return 0;
    }
    tm.tm_isdst = 0;
    const std::time_t t = std::mktime(&tm);
    // mktime reports failure as -1, which becomes the same 0 that a mismatched text gives, so
    // callers test for one value.
    return t == static_cast<std::time_t>(-1) ? 0 : t;
}

} // namespace

kvDateTime::kvDateTime(const std::tm& tm) {
    // mktime normalises the fields it is given, so it works on a copy of the const argument.
    std::tm copy = tm;
    m_time = std::mktime(&copy);
}

kvDateTime::kvDateTime(const std::string& text) : m_time(parse(text, "%Y-%m-%d %T")) {}

void kvDateTime::setNow() {
    m_time = eng::Clock::wallSeconds();
}

bool kvDateTime::setDay(const std::string& text) {
    std::tm tm{};
    // The format is tried here first because a 0 from parse cannot tell a mismatch from the epoch
    // itself.
    if (::strptime(text.c_str(), "%Y%m%d", &tm) == nullptr) {
        m_time = 0;
        return false;
    }
    m_time = parse(text, "%Y%m%d");
    return true;
}

std::tm* kvDateTime::getTM(std::tm* out) const {
    static std::tm shared;
    std::tm* target = out != nullptr ? out : &shared;
    localtime_r(&m_time, target);
    return target;
}

const char* kvDateTime::c_str() const {
    static char buffer[1024];
    std::memset(buffer, 0, sizeof buffer);
    std::tm tm{};
    localtime_r(&m_time, &tm);
    std::strftime(buffer, sizeof buffer, "%F %T", &tm);
    return buffer;
}

int operator-(const kvDateTime& a, const kvDateTime& b) {
    // Times are 32-bit on the device; wider ones (parsed from any date text) may differ by more
    // than an int holds, so the difference is clamped rather than narrowed out of range.
    const double seconds = std::difftime(a.m_time, b.m_time);
    // A gap of 3,000,000,000 seconds returns 2,147,483,647; converting such a double to int
    // without this test is undefined.
    if (seconds >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (seconds <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}
