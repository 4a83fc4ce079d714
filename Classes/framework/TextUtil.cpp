/*
 * Helpers for file-name case, trimming, replacement, UTF-8 conversion, price grouping and filling
 * in texts that hold one conversion. They share no state: some edit the caller's string in place,
 * the others return a new one or write to the caller's buffer. Case changes touch ASCII letters
 * only, whatever the locale.
 */
#include "framework/TextUtil.h"

#include <boost/format.hpp>

#include <boost/lexical_cast.hpp>

namespace {

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Only the last full stop counts: "Card.Back.PNG" becomes "CARD.BACK.png".
void convertToFileCase(std::string& text) {
    const size_t dot = text.rfind('.');
    if (dot == std::string::npos) {
        return;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = i < dot ? upper(text[i]) : lower(text[i]);
    }
}

std::string trim(const std::string& text, const std::string& set) {
    const size_t first = text.find_first_not_of(set);
    // A text made up wholly of characters from the set, or an empty one, gives an empty result.
    if (first == std::string::npos) {
        return std::string();
    }
    const size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

void replaceAll(std::string& text, const std::string& searched, const std::string& replacement) {
    // An empty search text matches at every position, so it is ruled out first.
    if (searched.empty()) {
        return;
    }
    if (replacement.find(searched) != std::string::npos) {
        // Restarting from the beginning would never end: one pass from left to right instead.
        for (size_t pos = text.find(searched); pos != std::string::npos;
             pos = text.find(searched, pos + replacement.size())) {
            text.replace(pos, searched.size(), replacement);
        }
        return;
    }
    // The search restarts at the beginning because a replacement can form a new match: removing
    // "ab" from "aabb" leaves "ab", which is removed too.
    for (size_t pos = text.find(searched); pos != std::string::npos; pos = text.find(searched)) {
        text.replace(pos, searched.size(), replacement);
    }
}

// The capacity counts 16-bit units, so out needs room for twice as many bytes. A null out writes
// nothing and gives 0.
int utf2uni(const unsigned char* utf8, std::size_t length, unsigned char* out, std::size_t capacity) {
    constexpr unsigned kReplacement = 0xFFFD;
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < length) {
        const unsigned lead = utf8[i];
        unsigned unit = kReplacement;
        if (lead < 0x80) {
            unit = lead;
            i += 1;
        } else if (lead >= 0xC0 && lead <= 0xDF && i + 1 < length) {
            // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, written as E9 00.
            unit = ((lead & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && i + 2 < length) {
            unit = ((lead & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
            i += 3;
        } else if (lead >= 0xC0 && lead <= 0xEF) {
            // Reached only when a length check above failed; the rest of the input becomes one
            // U+FFFD.
            i = length; // a sequence cut off by the end of the input
        } else {
            i += 1; // a stray continuation byte or a four-byte lead and the bytes it leads
            if (lead >= 0xF0) {
                // Skipping the continuation bytes turns a whole four-byte sequence into a single
                // U+FFFD instead of four.
                while (i < length && (utf8[i] & 0xC0u) == 0x80u) {
                    ++i;
                }
            }
        }
        if (units < capacity && out != nullptr) {
            out[2 * units] = static_cast<unsigned char>(unit & 0xFF);
            out[2 * units + 1] = static_cast<unsigned char>(unit >> 8);
            ++units;
        }
    }
    return static_cast<int>(units * 2);
}

std::string ConvertMoneyFormat(const std::string& price) {
    if (price.empty()) {
        return "0";
    }
    const size_t dot = price.rfind('.');
    const std::string integerPart = dot == std::string::npos ? price : price.substr(0, dot);
    // The fraction keeps its full stop and is appended unchanged: "1234.50" gives "1,234.50".
    const std::string fraction = dot == std::string::npos ? std::string() : price.substr(dot);
    // Not a 32-bit decimal number: the reader's boost::bad_lexical_cast reaches the caller.
    const std::string digits = std::to_string(boost::lexical_cast<int>(integerPart));
    // Grouping the number as written back drops leading zeros and keeps a sign in front.
    std::string out;
    int taken = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Commas go in from the right after every third digit. The sign test keeps "-123456" from
        // becoming "-,123,456".
        if (taken > 0 && taken % 3 == 0 && *it != '-') {
            out.insert(out.begin(), ',');
        }
        out.insert(out.begin(), *it);
        ++taken;
    }
    return out + fraction;
}

std::string formatNumberText(const std::string& text, long long number) {
    try {
        // A text without a conversion throws when the number is fed in, one with two conversions
        // throws in str(); both errors derive from format_error.
        return (boost::format(text) % number).str();
    } catch (const boost::io::format_error&) {
        return text;
    }
}

std::string formatTextWithText(const std::string& text, const std::string& value) {
    try {
        // The value is inserted as it stands, so a percent sign inside it is not read as a
        // conversion.
        return (boost::format(text) % value).str();
    } catch (const boost::io::format_error&) {
        return text;
    }
}
