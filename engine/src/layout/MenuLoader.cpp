#include "eng/layout/MenuLoader.h"

#include "eng/layout/LayoutProperties.h"
#include "eng/node/Menu.h"

namespace eng {

MenuLoader* MenuLoader::loader() {
    auto* loader = new MenuLoader();
    loader->autorelease();
    return loader;
}

Node* MenuLoader::createNode(Node* parent, LayoutReader* reader) {
    return Menu::create();
}

void MenuLoader::parseProperties(Node* node, Node* parent, LayoutProperties& p, LayoutReader* reader) {
    bool enabled = true;
    if (p.getBool("enabled", enabled)) {
        if (auto* menu = dynamic_cast<Menu*>(node))
            menu->setEnabled(enabled);
    }
    // Menus made in code start at the window's middle; the items of a layout are placed in its parent's
    // space.
    if (!p.has("position"))
        node->setPosition(Point(0, 0));
    LayerLoader::parseProperties(node, parent, p, reader);
}

} // namespace eng
