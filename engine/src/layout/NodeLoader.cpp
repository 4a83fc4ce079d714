/*
 * Creates plain nodes and applies the properties that other loaders share by calling this
 * parseProperties from their own. A setter runs only when its getter returns true, so a property
 * that is not found leaves the node's current value alone.
 */
#include "eng/layout/NodeLoader.h"

#include "eng/base/CheckedNumber.h"
#include "eng/layout/LayoutProperties.h"
#include "eng/node/Node.h"

namespace eng {

NodeLoader* NodeLoader::loader() {
    auto* loader = new NodeLoader();
    loader->autorelease();
    return loader;
}

Node* NodeLoader::createNode(Node* parent, LayoutReader* reader) {
    return Node::create();
}

void NodeLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    Point point;
    Size size;
    float x = 0, y = 0;
    int tag = 0;
    bool flag = false;
    Color3B color;
    if (p.getPoint("anchor", point))
        node->setAnchorPoint(point);
    if (p.getBool("ignoreAnchor", flag))
        node->ignoreAnchorPointForPosition(flag);
    if (p.getSize("size", size))
        node->setContentSize(size);
    if (p.getPoint("position", point))
        node->setPosition(point);
    // From here x is used again for the rotation and the opacity; each use follows a getter that
    // returned true.
    if (p.getScale("scale", x, y)) {
        node->setScaleX(x);
        node->setScaleY(y);
    }
    if (p.getFloat("rotation", x))
        node->setRotation(x);
    if (p.getInt("tag", tag))
        node->setTag(tag);
    if (p.getColor3("color", color))
        node->setColor(color);
    if (p.getFloat("opacity", x)) {
        // A value that does not fit a byte, such as 300, is reported and the node keeps its
        // opacity.
        if (auto opacity = checkedInteger<std::uint8_t>(x))
            node->setOpacity(*opacity);
        else
            p.report("\"opacity\" must be 0..255");
    }
    if (p.getBool("visible", flag))
        node->setVisible(flag);
}

// The index is not used here; ScrollViewLoader overrides this to treat its first child
// differently.
void NodeLoader::addChildNode(Node* node, Node* child, int zOrder, unsigned int index) {
    node->addChild(child, zOrder);
}

} // namespace eng
