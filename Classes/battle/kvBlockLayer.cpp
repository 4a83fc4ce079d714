/*
 * Creates the block's layout layer autoreleased, or returns null when init fails.
 */
#include "battle/kvBlockLayer.h"

kvBlockLayer* kvBlockLayer::create() {
    auto* layer = new kvBlockLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
