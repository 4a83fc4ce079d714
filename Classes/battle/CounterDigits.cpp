/*
 * Draws a counter of one or two digits on four sprites: an after and a before copy of the units
 * and of the tens, each pair sharing one texture. Null sprites are skipped, and the tens pair is
 * hidden below 10.
 */
#include "battle/CounterDigits.h"

#include "eng/node/Sprite.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {
std::string digitImage(int style, unsigned int digit) {
    char name[32];
    std::snprintf(name, sizeof name, "NUM_COMBO%d_%u.png", style, digit);
    return name;
}

// The image is looked up once for both sprites of a place.
void load(eng::Sprite* sprite, eng::Texture2D* texture) {
    if (sprite && texture)
        sprite->initWithTexture(texture, eng::Rect(eng::Point(0, 0), texture->getContentSize()));
}

void showTens(eng::Sprite* sprite, bool shown, eng::Texture2D* texture) {
    if (!sprite)
        return;
    if (shown)
        load(sprite, texture);
    sprite->setVisible(shown);
    sprite->setScale(shown ? 1.0f : 0.0f);
}
} // namespace

int CounterDigits::comboStyle(unsigned int n) {
    return n <= 3 ? 1 : n <= 7 ? 2 : 3;
}

// Chains reach the top style sooner than combos: 6 is style 3 here but still style 2 in
// comboStyle.
int CounterDigits::chainStyle(unsigned int n) {
    return n <= 3 ? 1 : n <= 5 ? 2 : 3;
}

void CounterDigits::show(unsigned int n, int unitsStyle, eng::Sprite* unitsAfter, eng::Sprite* unitsBefore,
                         eng::Sprite* tensAfter, eng::Sprite* tensBefore) {
    // The clamp keeps the tens to one digit: 120 is drawn as 99, while 42 with units style 3 loads
    // NUM_COMBO3_2.png and NUM_COMBO3_4.png.
    n = std::min(n, kMaxShown);
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    eng::Texture2D* units = cache->addImage(digitImage(unitsStyle, n % 10));
    load(unitsAfter, units);
    load(unitsBefore, units);
    const unsigned int tens = n / 10;
    eng::Texture2D* tensImage = tens >= 1 ? cache->addImage(digitImage(3, tens)) : nullptr;
    showTens(tensAfter, tens >= 1, tensImage);
    showTens(tensBefore, tens >= 1, tensImage);
}
