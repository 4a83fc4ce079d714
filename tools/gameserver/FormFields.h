#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gamesrv {

// The fields of an application/x-www-form-urlencoded body, decoded, in the order they arrived.
class FormFields {
public:
    // Nothing when the body is not a well-formed form: a bad percent escape, a field without "=",
    // an empty name, or a name given twice (a repeated name would let one value shadow another).
    static std::optional<FormFields> parse(std::string_view body);

    // Decodes one component: "+" is a space, "%XX" a byte; nothing on a malformed escape.
    static std::optional<std::string> decodeComponent(std::string_view text);
    // Percent-encodes everything but the unreserved characters (for building test bodies).
    static std::string encodeComponent(std::string_view text);

    bool has(std::string_view name) const;
    const std::string* find(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace gamesrv
