#pragma once

#include <cstddef>
#include <string>

// Upper-cases everything before the last full stop and lower-cases the rest (ASCII letters only);
// a text without a full stop is left as it is.
void convertToFileCase(std::string& text);
// The text without leading and trailing characters of the set.
std::string trim(const std::string& text, const std::string& set);
// Replaces occurrences of searched until none is left.
void replaceAll(std::string& text, const std::string& searched, const std::string& replacement);
// UTF-8 to UTF-16 units, low byte first; returns the number of bytes written. Malformed input gives
// U+FFFD; at most capacity units are written and every input byte is consumed.
int utf2uni(const unsigned char* utf8, std::size_t length, unsigned char* out, std::size_t capacity);
// Thousands separators in the integer part ("1234567" gives "1,234,567", "" gives "0"); a text whose
// integer part is not a 32-bit decimal number throws boost::bad_lexical_cast (a std::bad_cast).
std::string ConvertMoneyFormat(const std::string& price);
// A database text with one number in it (a label or error text the content server may replace):
// the text's one conversion takes the number; a text that does not take exactly one argument is
// answered as it is. Never a printf-style format of the raw text.
std::string formatNumberText(const std::string& text, long long number);
// The same for a database text that takes one text.
std::string formatTextWithText(const std::string& text, const std::string& value);
