#pragma once

#include "eng/layout/NodeLoader.h"

namespace eng {

// Builds plain layers; the base of the game's layer loaders.
class LayerLoader : public NodeLoader {
public:
    static LayerLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;

protected:
    LayerLoader() = default;
};

} // namespace eng
