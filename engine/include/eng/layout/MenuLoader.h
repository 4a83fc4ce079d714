#pragma once

#include "eng/layout/LayerLoader.h"

namespace eng {

// Menus: "enabled". A layout menu sits at its parent's origin unless the file places it.
class MenuLoader : public LayerLoader {
public:
    static MenuLoader* loader();
    Node* createNode(Node* parent, LayoutReader* reader) override;
    void parseProperties(Node* node, Node* parent, LayoutProperties& properties,
                         LayoutReader* reader) override;

protected:
    MenuLoader() = default;
};

} // namespace eng
