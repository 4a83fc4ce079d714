#pragma once

#include <map>
#include <string>

namespace eng {

// Where the settings store keeps its values: every value is text, and a flush hands over the
// whole store.
class SettingsBackend {
public:
    using Values = std::map<std::string, std::string>;
    virtual ~SettingsBackend();
    // The stored values; false when they could not be read (the store then starts empty).
    virtual bool load(Values& out) = 0;
    // Replaces the stored values with these, all or nothing.
    virtual bool save(const Values& values) = 0;
};

} // namespace eng
