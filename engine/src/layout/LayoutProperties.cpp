/*
 * Reads typed values from one JSON node of a layout and reports malformed ones to the reader,
 * prefixed with the node's class and member. Getters return true only when they have written a
 * valid value; an absent or null key gives false without a report, so the caller's default stands.
 * Scalars, number arrays and colours each go through a shared helper, and these fetch values
 * through raw. It notes each key asked for, which lets unusedKeys list the leftovers once parsing
 * is finished.
 */
#include "eng/layout/LayoutProperties.h"

#include "eng/base/CheckedNumber.h"
#include "eng/layout/LayoutReader.h"

namespace eng {

namespace {
// A number of the file as the float the engine keeps; none for a non-number or one no float holds.
std::optional<float> floatOf(const Json::Value& v) {
    // Booleans are excluded explicitly so that true can never be read as 1.
    return v.isNumeric() && !v.isBool() ? checkedFloat(v.asDouble()) : std::nullopt;
}
} // namespace

// The key is noted even when the node lacks it. The null value is static because a reference to it
// is returned.
const Json::Value& LayoutProperties::raw(const char* key) {
    used_.insert(key);
    static const Json::Value null;
    return node_.isMember(key) ? node_[key] : null;
}

void LayoutProperties::report(const std::string& message) const {
    // Reads node_ directly instead of through raw, so writing a report does not mark these two
    // keys as used. A typical prefix is: Sprite "hero".
    std::string where =
        node_.isMember("class") && node_["class"].isString() ? node_["class"].asString() : "?";
    if (node_.isMember("member") && node_["member"].isString())
        where += " \"" + node_["member"].asString() + "\"";
    if (reader_)
        reader_->report(where + ": " + message);
}

// Does the work of the single-value getters: valid tests the type and get converts, so get is not
// called on a value that failed the test. On failure out is untouched.
template <class T, class Valid, class Get>
bool LayoutProperties::scalar(const char* key, T& out, const char* what, Valid valid, Get get) {
    const Json::Value& v = raw(key);
    if (v.isNull())
        return false;
    if (!valid(v)) {
        report(std::string("\"") + key + "\" must be " + what);
        return false;
    }
    out = get(v);
    return true;
}

bool LayoutProperties::getString(const char* key, std::string& out) {
    return scalar(
        key, out, "a string", [](const Json::Value& v) { return v.isString(); },
        [](const Json::Value& v) { return v.asString(); });
}

bool LayoutProperties::getInt(const char* key, int& out) {
    return scalar(
        key, out, "an integer", [](const Json::Value& v) { return v.isInt(); },
        [](const Json::Value& v) { return v.asInt(); });
}

bool LayoutProperties::getFloat(const char* key, float& out) {
    return scalar(
        key, out, "a number", [](const Json::Value& v) { return floatOf(v).has_value(); },
        [](const Json::Value& v) { return *floatOf(v); });
}

bool LayoutProperties::getBool(const char* key, bool& out) {
    return scalar(
        key, out, "true or false", [](const Json::Value& v) { return v.isBool(); },
        [](const Json::Value& v) { return v.asBool(); });
}

// Needs an array of exactly count numbers. On failure out may be partly written: [1, "a"] leaves 1
// and 0 there. The getters therefore pass a local buffer and copy it only on success.
bool LayoutProperties::numbers(const char* key, int count, float* out, const char* shape) {
    const Json::Value& v = raw(key);
    if (v.isNull())
        return false;
    bool ok = v.isArray() && v.size() == static_cast<unsigned>(count);
    for (int i = 0; ok && i < count; ++i) {
        auto number = floatOf(v[i]);
        ok = number.has_value();
        out[i] = number.value_or(0);
    }
    if (!ok)
        report(std::string("\"") + key + "\" must be " + shape);
    return ok;
}

bool LayoutProperties::getPoint(const char* key, Point& out) {
    float v[2];
    if (!numbers(key, 2, v, "[x, y]"))
        return false;
    out = Point(v[0], v[1]);
    return true;
}

bool LayoutProperties::getSize(const char* key, Size& out) {
    float v[2];
    if (!numbers(key, 2, v, "[width, height]"))
        return false;
    // Zero is accepted, so an empty size is valid.
    if (v[0] < 0 || v[1] < 0) {
        report(std::string("\"") + key + "\" must not be negative");
        return false;
    }
    out = Size(v[0], v[1]);
    return true;
}

bool LayoutProperties::getRect(const char* key, Rect& out) {
    float v[4];
    if (!numbers(key, 4, v, "[x, y, width, height]"))
        return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool LayoutProperties::bytes(const char* key, int count, std::uint8_t* out, const char* shape) {
    // Room for four components, the largest count the colour getters pass.
    float v[4];
    if (!numbers(key, count, v, shape))
        return false;
    for (int i = 0; i < count; ++i) {
        // Every component must convert to a byte; at the first that does not, the whole colour is
        // rejected and the caller's value stays as it was.
        auto byte = checkedInteger<std::uint8_t>(v[i]);
        if (!byte) {
            report(std::string("\"") + key + "\" components must be 0..255");
            return false;
        }
        out[i] = *byte;
    }
    return true;
}

bool LayoutProperties::getColor3(const char* key, Color3B& out) {
    std::uint8_t v[3];
    if (!bytes(key, 3, v, "[r, g, b]"))
        return false;
    out = Color3B(v[0], v[1], v[2]);
    return true;
}

bool LayoutProperties::getColor4(const char* key, Color4B& out) {
    std::uint8_t v[4];
    if (!bytes(key, 4, v, "[r, g, b, a]"))
        return false;
    out = Color4B(v[0], v[1], v[2], v[3]);
    return true;
}

// Accepts one number for both axes or a pair: 2 gives (2, 2) and [1, 2] gives (1, 2). Anything
// else is reported by numbers, whose message names both forms.
bool LayoutProperties::getScale(const char* key, float& sx, float& sy) {
    const Json::Value& v = raw(key);
    if (v.isNull())
        return false;
    if (auto number = floatOf(v)) {
        sx = sy = *number;
        return true;
    }
    float xy[2];
    if (!numbers(key, 2, xy, "a number or [sx, sy]"))
        return false;
    sx = xy[0];
    sy = xy[1];
    return true;
}

// The match is exact, including case. An unknown word is reported with the full list of accepted
// ones, and out keeps its value.
bool LayoutProperties::getEnum(const char* key, std::initializer_list<const char*> words, std::string& out) {
    std::string value;
    if (!getString(key, value))
        return false;
    for (const char* word : words) {
        if (value == word) {
            out = value;
            return true;
        }
    }
    std::string list;
    for (const char* word : words)
        list += std::string(list.empty() ? "" : ", ") + "\"" + word + "\"";
    report(std::string("\"") + key + "\" must be one of " + list + ", not \"" + value + "\"");
    return false;
}

// Meaningful only after all getters for the node have run, since a key not yet asked for looks the
// same as an unknown one.
std::set<std::string> LayoutProperties::unusedKeys() const {
    std::set<std::string> out;
    for (const auto& name : node_.getMemberNames()) {
        if (!used_.count(name))
            out.insert(name);
    }
    return out;
}

} // namespace eng
