/*
 * Collects four digit sprites from the layout by name and passes them to CounterDigits, which
 * draws the number. SetNumber belongs after the layout has been loaded, as the sprites are null
 * until onAssignMember has bound them.
 */
#include "battle/kvChainLayer.h"

#include "battle/CounterDigits.h"
#include "eng/node/Sprite.h"

#include <cstring>

kvChainLayer* kvChainLayer::create() {
    auto* layer = new kvChainLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvChainLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    // A node that is not a sprite binds as null, but a known name is still reported as handled.
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (std::strcmp(name, "SPR_AFTERCHAIN1_BAU") == 0)
        unitsAfter_ = sprite;
    else if (std::strcmp(name, "SPR_AFTERCHAIN2_BAU") == 0)
        tensAfter_ = sprite;
    else if (std::strcmp(name, "SPR_BEFORECHAIN1_BAU") == 0)
        unitsBefore_ = sprite;
    else if (std::strcmp(name, "SPR_BEFORECHAIN2_BAU") == 0)
        tensBefore_ = sprite;
    else
        return false;
    return true;
}

void kvChainLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    setTouchEnabled(true);
}

void kvChainLayer::SetNumber(unsigned int n) {
    // The digit style is chosen from the number itself, so callers pass only the count.
    CounterDigits::show(n, CounterDigits::chainStyle(n), unitsAfter_, unitsBefore_, tensAfter_, tensBefore_);
}
