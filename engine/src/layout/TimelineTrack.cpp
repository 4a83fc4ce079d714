/*
 * Holds the keys of one animated property and computes its value at a given time. parseValue
 * checks a key's JSON and turns it into a Value, addKey keeps the keys in time order, and valueAt
 * finds the two keys around a time and blends them with the easing of the earlier one. The lookups
 * rely on that order. Numeric properties share the array v, while visibility and frames have
 * fields of their own and switch instead of blending.
 */
#include "eng/layout/TimelineTrack.h"

#include "eng/base/CheckedNumber.h"

namespace eng {

namespace {

struct PropertyName {
    const char* name;
    TimelineTrack::Property property;
};

// One table serves both directions of the name lookup, so a new property needs a single entry
// here, besides its case in parseValue.
const PropertyName kProperties[] = {
    {"position", TimelineTrack::Property::Position}, {"scale", TimelineTrack::Property::Scale},
    {"rotation", TimelineTrack::Property::Rotation}, {"opacity", TimelineTrack::Property::Opacity},
    {"color", TimelineTrack::Property::Color},       {"visible", TimelineTrack::Property::Visible},
    {"frame", TimelineTrack::Property::Frame},
};

// A number of the file as the float the engine keeps; none for a non-number or one no float holds.
std::optional<float> readNumber(const Json::Value& json) {
    // Booleans are excluded by name, so that true cannot pass as the number 1.
    return json.isNumeric() && !json.isBool() ? checkedFloat(json.asDouble()) : std::nullopt;
}

// The array must have exactly count numbers. On failure, out may already hold the leading ones.
bool readNumbers(const Json::Value& json, int count, float* out) {
    if (!json.isArray() || json.size() != static_cast<unsigned>(count))
        return false;
    for (int i = 0; i < count; ++i) {
        auto number = readNumber(json[i]);
        if (!number)
            return false;
        out[i] = *number;
    }
    return true;
}

} // namespace

std::optional<TimelineTrack::Property> TimelineTrack::propertyFromName(const std::string& name) {
    for (const auto& entry : kProperties) {
        if (name == entry.name)
            return entry.property;
    }
    return std::nullopt;
}

const char* TimelineTrack::propertyName(Property property) {
    for (const auto& entry : kProperties) {
        if (entry.property == property)
            return entry.name;
    }
    // Gives callers a printable string, not null, for a value outside the table.
    return "?";
}

bool TimelineTrack::isDiscrete(Property property) {
    return property == Property::Visible || property == Property::Frame;
}

// On false, error holds the reason and out may be partly written, so its contents must not be
// used.
bool TimelineTrack::parseValue(Property property, const Json::Value& json, Value& out, std::string& error) {
    switch (property) {
    case Property::Position:
        if (readNumbers(json, 2, out.v))
            return true;
        error = "a position is [x, y]";
        return false;
    case Property::Scale:
        if (auto number = readNumber(json)) {
            // A single number scales both axes: 2 becomes (2, 2).
            out.v[0] = out.v[1] = *number;
            return true;
        }
        if (readNumbers(json, 2, out.v))
            return true;
        error = "a scale is a number or [sx, sy]";
        return false;
    case Property::Rotation:
    case Property::Opacity:
        if (auto number = readNumber(json)) {
            out.v[0] = *number;
            // Rotation shares this case but has no range check.
            if (property == Property::Opacity && (out.v[0] < 0 || out.v[0] > 255)) {
                error = "an opacity is 0..255";
                return false;
            }
            return true;
        }
        error = property == Property::Opacity ? "an opacity is a number" : "a rotation is a number";
        return false;
    case Property::Color:
        if (readNumbers(json, 3, out.v) && out.v[0] >= 0 && out.v[0] <= 255 && out.v[1] >= 0 &&
            out.v[1] <= 255 && out.v[2] >= 0 && out.v[2] <= 255)
            return true;
        error = "a color is [r, g, b] with components 0..255";
        return false;
    case Property::Visible:
        if (json.isBool()) {
            out.flag = json.asBool();
            return true;
        }
        error = "a visible key takes true or false";
        return false;
    case Property::Frame:
        // A plain string fills in the image and leaves the sheet as it was passed in.
        if (json.isString()) {
            out.image = json.asString();
            return true;
        }
        // The member count makes unknown keys an error: one member without a sheet, two with it.
        if (json.isObject() && json.isMember("frame") && json["frame"].isString() &&
            (!json.isMember("sheet") || json["sheet"].isString()) &&
            json.size() == (json.isMember("sheet") ? 2u : 1u)) {
            out.image = json["frame"].asString();
            out.sheet = json.get("sheet", "").asString();
            return true;
        }
        error = "a frame is an image file or {\"frame\": name, \"sheet\": atlas}";
        return false;
    }
    error = "unknown property";
    return false;
}

TimelineTrack::Value TimelineTrack::interpolate(Property property, const Value& from, const Value& to,
                                                float progress) {
    // A discrete value cannot be blended; the earlier one holds until progress reaches 1.
    if (isDiscrete(property))
        return progress >= 1 ? to : from;
    // The copy carries over the fields that are not blended.
    Value out = from;
    // Progress may lie outside 0..1 with the back curves: from 0 to 100, a progress of 1.05 gives
    // 105. Components that a property does not use are blended too.
    for (int i = 0; i < 3; ++i)
        out.v[i] = from.v[i] + (to.v[i] - from.v[i]) * progress;
    return out;
}

bool TimelineTrack::addKey(const Key& key) {
    // An equal time is allowed and makes a jump: with keys at 0, 1 and 1, time 1 finds the last of
    // them.
    if (!keys_.empty() && key.time < keys_.back().time)
        return false;
    keys_.push_back(key);
    return true;
}

// Returns the last key at or before the time, or -1 if the time lies before the first key. The
// scan stops at the first later key, which is right only for sorted keys.
int TimelineTrack::keyIndexAt(float time) const {
    int index = -1;
    for (size_t i = 0; i < keys_.size() && keys_[i].time <= time; ++i)
        index = static_cast<int>(i);
    return index;
}

TimelineTrack::Value TimelineTrack::valueAt(float time) const {
    if (keys_.empty())
        return Value{};
    int index = keyIndexAt(time);
    // Outside the keys the nearest end value holds, without easing.
    if (index < 0)
        return keys_.front().value;
    if (index + 1 >= static_cast<int>(keys_.size()))
        return keys_.back().value;
    const Key& a = keys_[index];
    const Key& b = keys_[index + 1];
    float span = b.time - a.time;
    // Keys at times 1 and 3 give t = 0.25 at time 1.5. With cubicIn that is a progress of about
    // 0.0156, so a value going from 0 to 64 stands at 1.
    float t = span > 0 ? (time - a.time) / span : 1;
    return interpolate(property_, a.value, b.value, TimelineEasing::apply(a.easing, t));
}

} // namespace eng
