#pragma once

#include "eng/layout/NodeLoader.h"

#include <string>

namespace eng {

// Image menu items: "normal", "selected", "disabled" (an image file or {"frame", "sheet"}),
// "enabled", and "selector" resolved on "selectorTarget" ("root" or "owner").
class MenuItemImageLoader : public NodeLoader {
public:
    static MenuItemImageLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    MenuItemImageLoader() = default;
};

} // namespace eng
