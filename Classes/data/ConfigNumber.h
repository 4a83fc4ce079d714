#pragma once

#include <string>

// The one reader of numbers kept as text in the game database (configuration values and numeric
// table cells). Text that is not a number, or one that does not fit, reads as 0.
class ConfigNumber {
public:
    // The configuration value under key as a number.
    static float readFloat(const std::string& key);
    static int readInt(const std::string& key);

    // The same rules for a text already read (a table cell): a leading number, the rest ignored.
    static float toFloat(const std::string& text);
    static int toInt(const std::string& text);
};
