#include "data/kvJsonText.h"

#include "framework/JsonInteger.h"

#include <json/value.h>
#include <string>

bool kvJsonText::textForm(const Json::Value* value, std::string& text) {
    if (value == nullptr) {
        return false;
    }
    switch (value->type()) {
    case Json::stringValue:
        text = value->asString();
        return true;
    case Json::nullValue:
        text.clear();
        return true;
    case Json::booleanValue:
        text = value->asBool() ? "true" : "false";
        return true;
    default:
        return false;
    }
}

std::string kvJsonText::toText(const Json::Value& value) {
    std::string text;
    textForm(&value, text);
    return text;
}

void kvJsonText::JSONStringToInt(const Json::Value* value, int* target) {
    std::string text;
    if (target != nullptr && textForm(value, text)) {
        *target = TextToLong32(text);
    }
}

void kvJsonText::JSONStringToShort(const Json::Value* value, short* target) {
    std::string text;
    if (target != nullptr && textForm(value, text)) {
        *target =
            static_cast<short>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(TextToLong32(text))));
    }
}

void kvJsonText::JSONStringToLong(const Json::Value* value, std::int32_t* target) {
    std::string text;
    if (target != nullptr && textForm(value, text)) {
        *target = TextToLong32(text);
    }
}

void kvJsonText::JSONStringToUInt32(const Json::Value* value, std::uint32_t* target) {
    std::string text;
    if (target != nullptr && textForm(value, text)) {
        *target = static_cast<std::uint32_t>(TextToLong32(text));
    }
}

void kvJsonText::JSONStringToULong(const Json::Value* value, std::uint32_t* target) {
    std::string text;
    if (target != nullptr && textForm(value, text)) {
        *target = TextToULong32(text);
    }
}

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
