#pragma once

#include "eng/layout/LayerLoader.h"

namespace eng {

// Colour layers: "fill" [r, g, b, a] sets the colour and the opacity.
class LayerColorLoader : public LayerLoader {
public:
    static LayerColorLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    LayerColorLoader() = default;
};

} // namespace eng
