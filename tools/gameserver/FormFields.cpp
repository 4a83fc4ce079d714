/*
 * Turns a form body into an ordered list of decoded name and value pairs, or into nothing at the
 * first malformed part. The body is split at "&" and "=" while still encoded and each piece is
 * decoded afterwards, so an escaped separator such as "%26" stays part of its value. Duplicate
 * names are detected on the decoded text, through the same lookup that callers use later.
 */
#include "FormFields.h"

namespace gamesrv {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::string> FormFields::decodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both hex digits must lie inside the text: "%4" gives 0 + 2 >= 2 and is refused,
            // while "%41" gives 2 >= 3 and goes on.
            if (i + 2 >= text.size())
                return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string FormFields::encodeComponent(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps the shift in range: byte 0xE9 gives digits 14 and 9, while a
    // negative char would index before the table.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::optional<FormFields> FormFields::parse(std::string_view body) {
    FormFields form;
    if (body.empty())
        return form;
    std::size_t start = 0;
    // The bound includes body.size() so that a trailing "&" yields one last empty pair, which is
    // refused: for "a=1&" start becomes 4, equal to the size. For "a=1" start also becomes 4, but
    // the size is 3 and the loop ends.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || eq == 0)
            return std::nullopt;
        auto name = decodeComponent(pair.substr(0, eq));
        auto value = decodeComponent(pair.substr(eq + 1));
        if (!name || !value || name->empty() || form.has(*name))
            return std::nullopt;
        form.entries_.emplace_back(std::move(*name), std::move(*value));
        start = end + 1;
    }
    return form;
}

bool FormFields::has(std::string_view name) const {
    return find(name) != nullptr;
}

// Names compare exactly, case included. The pointer refers into entries_, so it holds only while
// this object lives and its list is unchanged.
const std::string* FormFields::find(std::string_view name) const {
    for (const auto& [key, value] : entries_)
        if (key == name)
            return &value;
    return nullptr;
}

} // namespace gamesrv
