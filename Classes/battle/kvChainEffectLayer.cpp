/*
 * Creates the chain look's layout layer autoreleased, or returns null when init fails.
 */
#include "battle/kvChainEffectLayer.h"

kvChainEffectLayer* kvChainEffectLayer::create() {
    auto* layer = new kvChainEffectLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
