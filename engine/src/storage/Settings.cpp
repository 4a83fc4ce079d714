/*
 * Holds settings as text in values_, with typed getters that parse on each read and setters that
 * format on each write. A backend fills the map when it is installed and receives it again in
 * flush(); until then changes exist only in memory.
 */
#include "eng/storage/Settings.h"

#include "eng/base/CheckedNumber.h"
#include "eng/storage/MemorySettingsBackend.h"

#include <charconv>
#include <climits>

namespace eng {

namespace {

// A function-local static is built on first use, so it is ready even for code running during
// static initialization.
std::unique_ptr<Settings>& instance() {
    static std::unique_ptr<Settings> p;
    return p;
}

// Gives the shortest text that parses back to the same value of type T.
template <class T> std::string shortest(T value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

} // namespace

Settings* Settings::getInstance() {
    auto& p = instance();
    if (!p)
        p.reset(new Settings());
    return p.get();
}

void Settings::resetInstance() {
    instance().reset();
}

Settings::Settings() : backend_(std::make_unique<MemorySettingsBackend>()) {}

// Null selects a fresh memory backend, so backend_ is never empty. Values not flushed to the
// previous backend are dropped.
void Settings::setBackend(std::unique_ptr<SettingsBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<MemorySettingsBackend>();
    values_.clear();
    // Loading goes into a separate map so that a failed load leaves the settings empty, not half
    // filled.
    SettingsBackend::Values loaded;
    if (backend_->load(loaded))
        values_ = std::move(loaded);
}

// Lenient: trailing text is ignored, so "12abc" gives 12, text without a leading number gives 0,
// and numbers out of range are clamped.
int Settings::parseInteger(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    // The plus is skipped only before a digit, so "+-5" stays invalid and gives 0.
    if (end - p > 1 && *p == '+' && p[1] >= '0' && p[1] <= '9')
        ++p;
    long long v = 0;
    auto res = std::from_chars(p, end, v);
    // On overflow from_chars leaves v unchanged, so the sign has to come from the text.
    if (res.ec == std::errc::result_out_of_range)
        return (p != end && *p == '-') ? INT_MIN : INT_MAX;
    if (res.ec != std::errc())
        return 0;
    if (auto fits = checkedInteger<int>(v))
        return *fits;
    // Reached when the number fits long long but not int: 3000000000 gives INT_MAX where int has
    // 32 bits.
    return v < 0 ? INT_MIN : INT_MAX;
}

double Settings::parseReal(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    if (end - p > 1 && *p == '+' && p[1] >= '0' && p[1] <= '9')
        ++p;
    double v = 0;
    auto res = std::from_chars(p, end, v);
    // A value out of range, such as "1e999", also gives 0.
    return res.ec == std::errc() ? v : 0.0;
}

const std::string* Settings::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::string* v = find(key);
    // The default applies only to a missing key; stored text other than exactly "true", such as
    // "1", reads as false.
    return v ? *v == "true" : defaultValue;
}

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const {
    const std::string* v = find(key);
    return v ? parseInteger(*v) : defaultValue;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) const {
    const std::string* v = find(key);
    return v ? static_cast<float>(parseReal(*v)) : defaultValue;
}

double Settings::getDoubleForKey(const std::string& key, double defaultValue) const {
    const std::string* v = find(key);
    return v ? parseReal(*v) : defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void Settings::setBoolForKey(const std::string& key, bool value) {
    values_[key] = value ? "true" : "false";
}

void Settings::setIntegerForKey(const std::string& key, int value) {
    values_[key] = std::to_string(value);
}

void Settings::setFloatForKey(const std::string& key, float value) {
    values_[key] = shortest(value);
}

void Settings::setDoubleForKey(const std::string& key, double value) {
    values_[key] = shortest(value);
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
    values_[key] = value;
}

bool Settings::flush() {
    // Hands over the whole map, not just the changed keys.
    return backend_->save(values_);
}

} // namespace eng
