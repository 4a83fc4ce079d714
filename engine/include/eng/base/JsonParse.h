#pragma once

#include <json/reader.h>
#include <json/value.h>

#include <string>
#include <string_view>

namespace eng {

// Parses text with a reader of the builder's settings. False, with the reason in errors when
// given, for text that is not JSON of those settings, nesting deeper than the reader's limit
// included: the reader reports that by throwing, which must not reach the caller. On failure out
// is null.
bool parseJson(const Json::CharReaderBuilder& builder, std::string_view text, Json::Value& out,
               std::string* errors = nullptr);

// The same with the default settings.
bool parseJson(std::string_view text, Json::Value& out, std::string* errors = nullptr);

} // namespace eng
