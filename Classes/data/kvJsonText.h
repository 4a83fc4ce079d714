#pragma once

#include <cstdint>

namespace Json {
class Value;
}

// Readers of the numbers that server answers carry as text. The value's text form (a string's own
// text, "" for null, "true"/"false") converts as the 32-bit C library does; a missing value or one
// without a text form (number, array, object) leaves the target unchanged.
class kvJsonText {
public:
    static void JSONStringToInt(const Json::Value* value, int* target);              // atoi
    static void JSONStringToShort(const Json::Value* value, short* target);          // atoi, low 16 bits
    static void JSONStringToLong(const Json::Value* value, std::int32_t* target);    // atol
    static void JSONStringToUInt32(const Json::Value* value, std::uint32_t* target); // atol, bits kept
    static void JSONStringToULong(const Json::Value* value, std::uint32_t* target);  // strtoul
};
