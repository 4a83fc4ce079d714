#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// UTF-8 stepping by code point. Bytes that do not form a valid sequence count as one code point
// each (U+FFFD), so that any input can be measured and cut without failing.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::vector<char32_t> decode(const std::string& text);
    static void append(char32_t codePoint, std::string& out);
    static std::string encode(const std::vector<char32_t>& codePoints);
    static size_t length(const std::string& text);
    // The first maxCodePoints code points of the text (whole sequences only).
    static std::string truncate(const std::string& text, size_t maxCodePoints);
    // Without its last code point ("" stays "").
    static std::string dropLast(const std::string& text);

private:
    // Length in bytes of the sequence starting at i (at least 1), and its value.
    static size_t next(const std::string& text, size_t i, char32_t& codePoint);
};

} // namespace eng
