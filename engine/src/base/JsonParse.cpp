/*
 * Parses JSON text and reports both ordinary failures and exceptions as a false result with an
 * emptied value.
 */
#include "eng/base/JsonParse.h"

#include <exception>
#include <memory>

namespace eng {

bool parseJson(const Json::CharReaderBuilder& builder, std::string_view text, Json::Value& out,
               std::string* errors) {
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    // The JSON library can throw instead of returning false, for instance when nesting passes its
    // stack limit; the message then replaces the error text.
    try {
        if (reader->parse(text.data(), text.data() + text.size(), &out, errors))
            return true;
    } catch (const std::exception& e) {
        if (errors)
            *errors = e.what();
    }
    out = Json::Value(); // nothing half-read
    return false;
}

bool parseJson(std::string_view text, Json::Value& out, std::string* errors) {
    return parseJson(Json::CharReaderBuilder(), text, out, errors);
}

} // namespace eng
