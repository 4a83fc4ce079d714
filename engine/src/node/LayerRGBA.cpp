/*
 * Creates an autoreleased layer that takes the window's size in init().
 */
#include "eng/node/LayerRGBA.h"

namespace eng {

LayerRGBA* LayerRGBA::create() {
    auto* l = new LayerRGBA();
    l->init();
    l->autorelease();
    return l;
}

} // namespace eng
