#pragma once

#include "eng/base/Selectors.h"

#include <functional>

namespace eng {
class Node;
class Texture2D;
} // namespace eng

// The burning and explosion images of the blocks, held for the whole program once loaded.
class kvBlockEffectSprite {
public:
    static void loadEffectTexture();
    static void releaseEffectTexture();
    static bool effectTexturesLoaded();
    // Kinds 1 to 5; other kinds use the nearest bound.
    static eng::Texture2D* burningTexture(int kind);
    static eng::Texture2D* explosionTexture(int kind);
    static eng::Texture2D* shineTexture();
    // The shine and the kind's burning image over duration d; onEnd gets the node when it ends.
    static eng::Node* getBurningSprite(int kind, const std::function<void(eng::Node*)>& onEnd, float d);
};
