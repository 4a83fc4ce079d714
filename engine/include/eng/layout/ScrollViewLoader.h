#pragma once

#include "eng/layout/LayerLoader.h"

namespace eng {

// Scroll views: "viewSize" (set before the content size), "direction", "bounce", "clip". The first
// child read becomes the container; later children go into it.
class ScrollViewLoader : public LayerLoader {
public:
    static ScrollViewLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;
    void addChildNode(Node* node, Node* child, int zOrder, unsigned int index) override;

protected:
    ScrollViewLoader() = default;
};

} // namespace eng
