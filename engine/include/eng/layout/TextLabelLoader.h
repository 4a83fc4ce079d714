#pragma once

#include "eng/layout/NodeLoader.h"

namespace eng {

// Plain text labels: "text", "font", "fontSize", "dimensions" [w, h], "hAlign", "vAlign".
class TextLabelLoader : public NodeLoader {
public:
    static TextLabelLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    TextLabelLoader() = default;
};

} // namespace eng
