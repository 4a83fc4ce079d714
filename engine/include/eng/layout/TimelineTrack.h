#pragma once

#include "eng/layout/TimelineEasing.h"

#include <json/value.h>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// The keys of one animated property of one node in one sequence.
class TimelineTrack {
public:
    enum class Property { Position, Scale, Rotation, Opacity, Color, Visible, Frame };

    // Numbers use as many components as the property has (position 2, scale 2, color 3, others 1).
    struct Value {
        float v[3] = {0, 0, 0};
        bool flag = false;
        std::string image; // frame track: image file or frame name
        std::string sheet; // frame track: atlas holding the frame, empty for an image file
        bool operator==(const Value&) const = default;
    };
    struct Key {
        float time = 0;
        Value value;
        TimelineEasing::Kind easing = TimelineEasing::Kind::Linear;
    };

    static std::optional<Property> propertyFromName(const std::string& name);
    static const char* propertyName(Property property);
    // Discrete properties are applied when the play head reaches a key, never interpolated.
    static bool isDiscrete(Property property);
    // Reads a key's value; false with a reason when the JSON does not fit the property.
    static bool parseValue(Property property, const Json::Value& json, Value& out, std::string& error);
    static Value interpolate(Property property, const Value& from, const Value& to, float progress);

    explicit TimelineTrack(Property property) : property_(property) {}
    Property property() const { return property_; }
    const std::vector<Key>& keys() const { return keys_; }
    // Keys must come in increasing time; false (and nothing added) otherwise.
    bool addKey(const Key& key);

    // Continuous value at a sequence time: the first key's before it, the last key's after it.
    Value valueAt(float time) const;
    // Index of the last key at or before the time; -1 before the first key.
    int keyIndexAt(float time) const;

private:
    Property property_;
    std::vector<Key> keys_;
};

} // namespace eng
