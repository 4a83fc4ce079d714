#pragma once

#include "eng/storage/SettingsBackend.h"

#include <memory>
#include <string>

namespace eng {

// The key-value settings store. Values are kept as text (booleans "true"/"false", numbers in
// decimal) and converted on reading: integers take the leading decimal number (0 when there is
// none), reals likewise, and booleans are true only for "true". A missing key gives the default.
// Nothing is written until flush(), which hands the whole store to the backend at once.
// Values are never logged.
class Settings {
public:
    static Settings* getInstance();
    // Drops the store and its backend; the next getInstance() starts on a fresh in-memory backend.
    static void resetInstance();

    // Replaces the backend and loads the store from it.
    void setBackend(std::unique_ptr<SettingsBackend> backend);
    SettingsBackend* getBackend() const { return backend_.get(); }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Writes the whole store; false (values kept in memory) when the backend could not.
    bool flush();

    // The text conversions, exposed for the tests of the rules.
    static int parseInteger(const std::string& text);
    static double parseReal(const std::string& text);

private:
    Settings();
    const std::string* find(const std::string& key) const;

    std::unique_ptr<SettingsBackend> backend_;
    SettingsBackend::Values values_;
};

} // namespace eng
