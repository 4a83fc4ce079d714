#pragma once

#include "eng/node/Layer.h"
#include "eng/node/RGBAOver.h"

namespace eng {

// A layer with an opacity and colour of its own, which it can cascade to its RGBA children.
class LayerRGBA : public RGBAOver<Layer> {
public:
    static LayerRGBA* create();

protected:
    LayerRGBA() = default;
};

} // namespace eng
