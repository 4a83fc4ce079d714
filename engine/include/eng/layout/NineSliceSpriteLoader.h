#pragma once

#include "eng/layout/NodeLoader.h"

namespace eng {

// Nine-slice sprites: "image" (or "frame" with an optional "sheet"), "rect" [x, y, w, h] of the image,
// "insets" [left, top, right, bottom] border widths; "size" is the stretched size.
class NineSliceSpriteLoader : public NodeLoader {
public:
    static NineSliceSpriteLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    NineSliceSpriteLoader() = default;
};

} // namespace eng
