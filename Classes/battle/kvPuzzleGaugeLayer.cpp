/*
 * Builds a layout layer and keeps the node that the layout names "gauge", while menu and control
 * selectors resolve to nothing.
 */
#include "battle/kvPuzzleGaugeLayer.h"

#include "framework/kvGaugeSprite.h"

#include <cstring>

kvPuzzleGaugeLayer* kvPuzzleGaugeLayer::create() {
    auto* layer = new kvPuzzleGaugeLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvPuzzleGaugeLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name || std::strcmp(name, "gauge") != 0)
        return false;
    // A node of another type leaves gauge_ null, yet the name still counts as taken.
    gauge_ = dynamic_cast<kvGaugeSprite*>(node);
    return true;
}

eng::SEL_MenuHandler kvPuzzleGaugeLayer::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvPuzzleGaugeLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

void kvPuzzleGaugeLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}
