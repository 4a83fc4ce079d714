/*
 * Builds a scroll view and decides which child it scrolls. The view is created with an empty size,
 * gets its own properties and then those of LayerLoader. Children come in through addChildNode,
 * where the first one becomes the container.
 */
#include "eng/layout/ScrollViewLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/ui/ScrollView.h"

namespace eng {

ScrollViewLoader* ScrollViewLoader::loader() {
    auto* loader = new ScrollViewLoader();
    loader->autorelease();
    return loader;
}

Node* ScrollViewLoader::createNode(Node* parent, LayoutReader* reader) {
    return ScrollView::create(Size());
}

void ScrollViewLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    auto* view = dynamic_cast<ScrollView*>(node);
    Size viewSize;
    std::string direction;
    bool flag = false;
    // The getter stands before the view test, so the property is read even if the node is not a
    // scroll view.
    if (p.getSize("viewSize", viewSize) && view)
        view->setViewSize(viewSize);
    if (p.getEnum("direction", {"vertical", "horizontal", "both"}, direction) && view)
        view->setDirection(direction == "vertical"     ? ScrollView::Direction::Vertical
                           : direction == "horizontal" ? ScrollView::Direction::Horizontal
                                                       : ScrollView::Direction::Both);
    if (p.getBool("bounce", flag) && view)
        view->setBounceable(flag);
    if (p.getBool("clip", flag) && view)
        view->setClippingToBounds(flag);
    LayerLoader::parseProperties(node, parent, p, reader);
}

void ScrollViewLoader::addChildNode(Node* node, Node* child, int zOrder, unsigned int index) {
    auto* view = dynamic_cast<ScrollView*>(node);
    // Children after index 0 are added to the view as ordinary children.
    if (!view || index > 0) {
        node->addChild(child, zOrder);
        return;
    }
    // The scroll view's own size is its content size; it carries over to a container without one.
    const Size contentSize = view->getContentSize();
    view->setContainer(child);
    // With a content size of 300 x 900 and a container of size zero, 300 x 900 is set again; a
    // container that has a size keeps it.
    if (child->getContentSize() == Size() && !(contentSize == Size()))
        view->setContentSize(contentSize);
}

} // namespace eng
