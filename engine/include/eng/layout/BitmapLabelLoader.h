#pragma once

#include "eng/layout/NodeLoader.h"

namespace eng {

// Bitmap-font labels: "fnt" (the font file) and "text".
class BitmapLabelLoader : public NodeLoader {
public:
    static BitmapLabelLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    BitmapLabelLoader() = default;
};

} // namespace eng
