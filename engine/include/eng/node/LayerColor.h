#pragma once

#include "eng/node/LayerRGBA.h"

namespace eng {

// A layer filled with one colour (headless: the colour and opacity are only kept).
class LayerColor : public LayerRGBA {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);
};

} // namespace eng
