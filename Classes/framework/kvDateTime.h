#pragma once

#include <ctime>
#include <string>

// A point in time in seconds since the epoch; every conversion uses local time. 0 means not set.
class kvDateTime {
public:
    kvDateTime() = default;
    explicit kvDateTime(std::time_t t) : m_time(t) {}
    explicit kvDateTime(const std::tm& tm);
    // "%Y-%m-%d %T"; a text that does not match gives 0.
    explicit kvDateTime(const std::string& text);

    void setNow();
    // "%Y%m%d" at 00:00:00 local; false (and 0) when the text does not match.
    bool setDay(const std::string& text);
    // Fills the given broken-down local time, or a shared one when none is given.
    std::tm* getTM(std::tm* out = nullptr) const;
    std::time_t getTime() const { return m_time; }

    // "%F %T" in a shared buffer that stays valid until the next conversion.
    const char* c_str() const;
    operator const char*() const { return c_str(); } // NOLINT(google-explicit-constructor)

    // Seconds from b to a, truncated and clamped to the int range.
    friend int operator-(const kvDateTime& a, const kvDateTime& b);

private:
    std::time_t m_time = 0;
};
