/*
 * Converts between UTF-8 bytes and code points. Reading goes through next(), which consumes at
 * least one byte even on malformed input, so the loops end. Invalid input becomes kReplacement
 * instead of an error.
 */
#include "eng/base/Utf8.h"

namespace eng {

// The index must be inside the text. For bytes E2 82 AC the value goes from 0x2 to 0x82 to 0x20AC,
// and 3 is returned.
size_t Utf8::next(const std::string& text, size_t i, char32_t& codePoint) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t len = 0;
    char32_t value = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong forms, and F5 upward would exceed 0x10FFFF, so they end
    // in the replacement branch with stray continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        value = lead & 0x1F;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        value = lead & 0x0F;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        value = lead & 0x07;
        min = 0x10000;
    } else {
        codePoint = kReplacement;
        return 1;
    }
    // A sequence cut off by the end of the text consumes only its lead byte; the bytes after it
    // are examined on their own.
    if (i + len > text.size()) {
        codePoint = kReplacement;
        return 1;
    }
    for (size_t k = 1; k < len; ++k) {
        const unsigned char c = byte(i + k);
        // Stepping over just the lead keeps a good character behind a broken one: C3 41 reads as a
        // replacement and then A.
        if ((c & 0xC0) != 0x80) {
            codePoint = kReplacement;
            return 1;
        }
        value = (value << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80 whose value 0 is below 0x800, and surrogates, which
    // are not valid in UTF-8.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        codePoint = kReplacement;
        return 1;
    }
    codePoint = value;
    return len;
}

std::vector<char32_t> Utf8::decode(const std::string& text) {
    std::vector<char32_t> out;
    // The byte count is an upper bound on the number of code points.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        i += next(text, i, cp);
        out.push_back(cp);
    }
    return out;
}

void Utf8::append(char32_t cp, std::string& out) {
    // Replaced before the length is chosen, so the substitute is encoded like any other code
    // point. For example, U+00E9 becomes C3 A9.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf8::encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t cp : codePoints)
        append(cp, out);
    return out;
}

size_t Utf8::length(const std::string& text) {
    size_t n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        char32_t cp = 0;
        i += next(text, i, cp);
    }
    return n;
}

// Cuts between code points, never inside a sequence; shorter text comes back whole.
std::string Utf8::truncate(const std::string& text, size_t maxCodePoints) {
    size_t i = 0;
    for (size_t n = 0; n < maxCodePoints && i < text.size(); ++n) {
        char32_t cp = 0;
        i += next(text, i, cp);
    }
    return text.substr(0, i);
}

// Walks from the front to find where the last code point starts, so malformed bytes are split just
// as in decode(). Empty text stays empty.
std::string Utf8::dropLast(const std::string& text) {
    size_t i = 0, last = 0;
    while (i < text.size()) {
        last = i;
        char32_t cp = 0;
        i += next(text, i, cp);
    }
    return text.substr(0, last);
}

} // namespace eng
