/*
 * Turns easing names into kinds and maps linear progress between two keys to eased progress.
 * Results start at 0 and end at 1, but the back curves leave that range on the way.
 */
#include "eng/layout/TimelineEasing.h"

#include <cmath>
#include <numbers>

namespace eng {

std::optional<TimelineEasing::Kind> TimelineEasing::fromName(const std::string& name) {
    static const struct {
        const char* name;
        Kind kind;
    } kNames[] = {
        {"instant", Kind::Instant},   {"linear", Kind::Linear},         {"cubicIn", Kind::CubicIn},
        {"cubicOut", Kind::CubicOut}, {"cubicInOut", Kind::CubicInOut}, {"backIn", Kind::BackIn},
        {"backOut", Kind::BackOut},   {"bounceOut", Kind::BounceOut},   {"expoIn", Kind::ExpoIn},
        {"expoOut", Kind::ExpoOut},   {"sineOut", Kind::SineOut},
    };
    for (const auto& entry : kNames) {
        if (name == entry.name)
            return entry.kind;
    }
    // The match is exact and case-sensitive; the caller decides what an unknown name means.
    return std::nullopt;
}

// Four parabolas of the same steepness, with low points at 0, 0.75, 0.9375 and 0.984375. They meet
// at 1: at t = 1/2.75 the first gives 1, and the second gives 0.25 + 0.75.
static float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f)
        return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float TimelineEasing::apply(Kind kind, float t) {
    // The ends are returned exactly, since some curves below only come close to them.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (kind) {
    case Kind::Instant:
        // Holds the start value until t reaches 1, which is handled above.
        return 0;
    case Kind::Linear:
        return t;
    case Kind::CubicIn:
        return t * t * t;
    case Kind::CubicOut: {
        float u = t - 1;
        return u * u * u + 1;
    }
    case Kind::CubicInOut: {
        if (t < 0.5f)
            return 4 * t * t * t;
        // The second half mirrors the first: t = 0.75 gives u = -0.5 and a result of 0.9375.
        float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Kind::BackIn:
        // Dips below 0 first: t = 0.5 gives about -0.088.
        return t * t * (2.70158f * t - 1.70158f);
    case Kind::BackOut: {
        // The mirror of BackIn, so it rises above 1: t = 0.5 gives about 1.088.
        float u = t - 1;
        return u * u * (2.70158f * u + 1.70158f) + 1;
    }
    case Kind::BounceOut:
        return bounceOut(t);
    case Kind::ExpoIn:
        // The small offset brings the curve near 0 at the start, where the power alone is about
        // 0.00098.
        return std::pow(2.0f, 10 * (t - 1)) - 0.001f;
    case Kind::ExpoOut:
        return 1 - std::pow(2.0f, -10 * t);
    case Kind::SineOut:
        return std::sin(t * std::numbers::pi_v<float> / 2);
    }
    return t;
}

} // namespace eng
