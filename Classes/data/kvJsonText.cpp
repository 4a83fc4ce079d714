/*
 * Turns the text held in JSON values into C++ strings and integers. The readers share textView,
 * which decides whether a value has a text form; the target is written only if it has, so what the
 * caller stored there before serves as the default. Null counts as empty text and reads as 0,
 * while a JSON number keeps the default: with preset 80, null gives 0 and the number 7 gives 80.
 */
#include "data/kvJsonText.h"

#include "framework/JsonInteger.h"

#include <json/value.h>
#include <string>
#include <string_view>

namespace {

// The text form as a view into the value (no copy); false when there is none.
bool textView(const Json::Value* value, std::string_view& text) {
    if (value == nullptr) {
        return false;
    }
    switch (value->type()) {
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // The view covers the string by its two ends, so an embedded zero byte does not shorten
        // it. It points into the JSON value and is valid only while that value lives unchanged.
        value->getString(&begin, &end);
        text =
            begin == nullptr ? std::string_view() : std::string_view(begin, static_cast<size_t>(end - begin));
        return true;
    }
    case Json::nullValue:
        text = std::string_view();
        return true;
    case Json::booleanValue:
        text = value->asBool() ? "true" : "false";
        return true;
    default:
        return false;
    }
}

} // namespace

bool kvJsonText::textForm(const Json::Value* value, std::string& text) {
    std::string_view view;
    if (!textView(value, view)) {
        return false;
    }
    text.assign(view);
    return true;
}

std::string kvJsonText::toText(const Json::Value& value) {
    std::string text;
    textForm(&value, text);
    return text;
}

void kvJsonText::JSONStringToInt(const Json::Value* value, int* target) {
    std::string_view text;
    if (target != nullptr && textView(value, text)) {
        *target = TextToLong32(text);
    }
}

// The text converts in 32 bits and the upper half is then dropped, not clamped: "40000" becomes
// -25536 and "65537" becomes 1.
void kvJsonText::JSONStringToShort(const Json::Value* value, short* target) {
    std::string_view text;
    if (target != nullptr && textView(value, text)) {
        *target =
            static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(TextToLong32(text))));
    }
}

void kvJsonText::JSONStringToLong(const Json::Value* value, std::int32_t* target) {
    std::string_view text;
    if (target != nullptr && textView(value, text)) {
        *target = TextToLong32(text);
    }
}

void kvJsonText::JSONStringToUInt32(const Json::Value* value, std::uint32_t* target) {
    std::string_view text;
    if (target != nullptr && textView(value, text)) {
        *target = static_cast<std::uint32_t>(TextToLong32(text));
    }
}

void kvJsonText::JSONStringToULong(const Json::Value* value, std::uint32_t* target) {
    std::string_view text;
    if (target != nullptr && textView(value, text)) {
        *target = TextToULong32(text);
    }
}

// The type is checked first because JsonCpp refuses a numeric index on an object. The result
// refers into the array, or to the shared null value, so it must not outlive the array.
const Json::Value& kvJsonText::item(const Json::Value& array, unsigned int index) {
    return array.isArray() && index < array.size() ? array[index] : Json::Value::nullSingleton();
}

int kvJsonText::toInt(const Json::Value& value, int preset) {
    JSONStringToInt(&value, &preset);
    return preset;
}

short kvJsonText::toShort(const Json::Value& value, short preset) {
    JSONStringToShort(&value, &preset);
    return preset;
}
