#pragma once

namespace eng {

// Source and destination blend factors, with the usual graphics-library values.
struct BlendFunc {
    static constexpr unsigned int kZero = 0;
    static constexpr unsigned int kOne = 1;
    static constexpr unsigned int kSrcAlpha = 0x0302;
    static constexpr unsigned int kOneMinusSrcAlpha = 0x0303;

    unsigned int src = kOne; // premultiplied alpha
    unsigned int dst = kOneMinusSrcAlpha;

    static constexpr BlendFunc alphaPremultiplied() { return {kOne, kOneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {kOne, kOne}; }
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};

} // namespace eng
