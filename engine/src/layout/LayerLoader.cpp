/*
 * Hands out autoreleased loaders that create plain layers and add no setup of their own here.
 */
#include "eng/layout/LayerLoader.h"

#include "eng/node/Layer.h"

namespace eng {

LayerLoader* LayerLoader::loader() {
    auto* loader = new LayerLoader();
    loader->autorelease();
    return loader;
}

Node* LayerLoader::createNode(Node* parent, LayoutReader* reader) {
    return Layer::create();
}

} // namespace eng
