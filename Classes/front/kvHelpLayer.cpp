/*
 * Creates the layer and ties the layout's "pressedBackBtn:" to an empty handler; the name must
 * match exactly, colon included, or no handler is returned.
 */
#include "front/kvHelpLayer.h"

#include <string>

kvHelpLayer* kvHelpLayer::create() {
    auto* layer = new kvHelpLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

eng::SEL_MenuHandler kvHelpLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name && std::string(name) == "pressedBackBtn:")
        return eng_menu_selector(kvHelpLayer::pressedBackBtn);
    return nullptr;
}

void kvHelpLayer::pressedBackBtn(eng::Ref*) {}
