#pragma once

#include <optional>
#include <string>

namespace eng {

// The easing curves a timeline key may name; the curve applies from that key to the next one.
class TimelineEasing {
public:
    enum class Kind {
        Instant,
        Linear,
        CubicIn,
        CubicOut,
        CubicInOut,
        BackIn,
        BackOut,
        BounceOut,
        ExpoIn,
        ExpoOut,
        SineOut,
    };

    // The kind for a file's easing name; empty for an unknown name.
    static std::optional<Kind> fromName(const std::string& name);
    // Eased progress for t in [0, 1]; "instant" holds 0 until t reaches 1.
    static float apply(Kind kind, float t);
};

} // namespace eng
