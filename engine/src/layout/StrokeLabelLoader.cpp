/*
 * Adds a stroke colour and size to what TextLabelLoader does for a label.
 */
#include "eng/layout/StrokeLabelLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/node/StrokeLabel.h"

namespace eng {

StrokeLabelLoader* StrokeLabelLoader::loader() {
    auto* loader = new StrokeLabelLoader();
    loader->autorelease();
    return loader;
}

Node* StrokeLabelLoader::createNode(Node* parent, LayoutReader* reader) {
    return StrokeLabel::create();
}

void StrokeLabelLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    auto* label = dynamic_cast<StrokeLabel*>(node);
    Color3B color;
    float size = 0;
    if (p.getColor3("strokeColor", color) && label)
        label->setStrokeColor(color);
    if (p.getFloat("strokeSize", size)) {
        // Zero is accepted; a negative size is reported and the label keeps the one it had.
        if (size < 0)
            p.report("\"strokeSize\" must not be negative");
        else if (label)
            label->setStrokeSize(size);
    }
    // The stroke is set before this call because the base loader sets the string, which then meets
    // the final stroke.
    TextLabelLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
