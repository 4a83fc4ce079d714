#pragma once

#include "eng/layout/TextLabelLoader.h"

namespace eng {

// Stroked labels: the text label keys, plus "strokeColor" [r, g, b] and "strokeSize".
class StrokeLabelLoader : public TextLabelLoader {
public:
    static StrokeLabelLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    StrokeLabelLoader() = default;
};

} // namespace eng
