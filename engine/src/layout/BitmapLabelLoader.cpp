/*
 * Creates bitmap labels for a layout and gives them their font file and text before the shared
 * node properties are read.
 */
#include "eng/layout/BitmapLabelLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/node/BitmapLabel.h"

namespace eng {

BitmapLabelLoader* BitmapLabelLoader::loader() {
    auto* loader = new BitmapLabelLoader();
    loader->autorelease();
    return loader;
}

Node* BitmapLabelLoader::createNode(Node* parent, LayoutReader* reader) {
    return BitmapLabel::create();
}

void BitmapLabelLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    auto* label = dynamic_cast<BitmapLabel*>(node);
    std::string fnt, text;
    // The key is read before label is tested, so it counts as used even if the node is no bitmap
    // label.
    if (p.getString("fnt", fnt) && label)
        label->setFntFile(fnt);
    if (p.getString("text", text) && label)
        label->setString(text);
    NodeLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
