#pragma once

namespace eng {
class Sprite;
} // namespace eng

// The sprite digits of the combo and chain counters: "NUM_COMBO<style>_<digit>.png", the units in
// the style of the number, the tens always in style 3.
class CounterDigits {
public:
    static int comboStyle(unsigned int n);
    static int chainStyle(unsigned int n);
    // Shows n (at most 99: there are no images for a tens digit above 9) on the four sprites.
    static void show(unsigned int n, int unitsStyle, eng::Sprite* unitsAfter, eng::Sprite* unitsBefore,
                     eng::Sprite* tensAfter, eng::Sprite* tensBefore);
    static constexpr unsigned int kMaxShown = 99;
};
