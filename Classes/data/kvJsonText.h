#pragma once

#include <cstdint>
#include <string>

namespace Json {
class Value;
}

// Readers of the numbers that server answers carry as text. The value's text form (a string's own
// text, "" for null, "true"/"false") converts as the 32-bit C library does; a missing value or one
// without a text form (number, array, object) leaves the target unchanged.
class kvJsonText {
public:
    // The text form itself: false (text untouched) for a missing value, a number, array or object.
    static bool textForm(const Json::Value* value, std::string& text);
    // The text form, or "" when the value has none.
    static std::string toText(const Json::Value& value);

    static void JSONStringToInt(const Json::Value* value, int* target);              // atoi
    static void JSONStringToShort(const Json::Value* value, short* target);          // atoi, low 16 bits
    static void JSONStringToLong(const Json::Value* value, std::int32_t* target);    // atol
    static void JSONStringToUInt32(const Json::Value* value, std::uint32_t* target); // atol, bits kept
    static void JSONStringToULong(const Json::Value* value, std::uint32_t* target);  // strtoul

    // The answers' positional arrays: element i, or null for a non-array or an index past its end.
    static const Json::Value& item(const Json::Value& array, unsigned int index);
    // A number read as above, or the preset when the value has no text form.
    static int toInt(const Json::Value& value, int preset = 0);
    static short toShort(const Json::Value& value, short preset = 0);
};
