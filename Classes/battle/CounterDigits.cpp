#include "battle/CounterDigits.h"

#include "eng/node/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
std::string digitImage(int style, unsigned int digit) {
    char name[32];
    std::snprintf(name, sizeof name, "NUM_COMBO%d_%u.png", style, digit);
    return name;
}

void load(eng::Sprite* sprite, const std::string& image) {
    if (sprite)
        sprite->initWithFile(image);
}

void showTens(eng::Sprite* sprite, bool shown, const std::string& image) {
    if (!sprite)
        return;
    if (shown)
        sprite->initWithFile(image);
    sprite->setVisible(shown);
    sprite->setScale(shown ? 1.0f : 0.0f);
}
} // namespace

int CounterDigits::comboStyle(unsigned int n) {
    return n <= 3 ? 1 : n <= 7 ? 2 : 3;
}

int CounterDigits::chainStyle(unsigned int n) {
    return n <= 3 ? 1 : n <= 5 ? 2 : 3;
}

void CounterDigits::show(unsigned int n, int unitsStyle, eng::Sprite* unitsAfter, eng::Sprite* unitsBefore,
                         eng::Sprite* tensAfter, eng::Sprite* tensBefore) {
    n = std::min(n, kMaxShown);
    const std::string units = digitImage(unitsStyle, n % 10);
    load(unitsAfter, units);
    load(unitsBefore, units);
    const unsigned int tens = n / 10;
    const std::string tensImage = digitImage(3, tens);
    showTens(tensAfter, tens >= 1, tensImage);
    showTens(tensBefore, tens >= 1, tensImage);
}
