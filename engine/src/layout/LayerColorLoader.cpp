/*
 * Creates colour layers and splits their fill into node colour and opacity before the base layer
 * properties are read.
 */
#include "eng/layout/LayerColorLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/node/LayerColor.h"

namespace eng {

LayerColorLoader* LayerColorLoader::loader() {
    auto* loader = new LayerColorLoader();
    loader->autorelease();
    return loader;
}

Node* LayerColorLoader::createNode(Node* parent, LayoutReader* reader) {
    return LayerColor::create();
}

void LayerColorLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    Color4B fill;
    // A fill of [255, 0, 0, 128] gives red at opacity 128; without a valid fill both keep their
    // values.
    if (p.getColor4("fill", fill)) {
        node->setColor(Color3B(fill.r, fill.g, fill.b));
        node->setOpacity(fill.a);
    }
    LayerLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
