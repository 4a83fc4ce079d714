/*
 * Creates the collection layer, resolves its one button name and schedules a single relogin check
 * shortly after each entry.
 */
#include "cards/kvCardCollectionLayer.h"

#include <cstring>

kvCardCollectionLayer* kvCardCollectionLayer::create() {
    auto* layer = new kvCardCollectionLayer();
    // A failed init is deleted directly, since the object has not yet been handed to the
    // autorelease pool.
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvCardCollectionLayer::kvCardCollectionLayer() : kvReloginMgr(this, nullptr) {}

void kvCardCollectionLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

eng::SEL_MenuHandler kvCardCollectionLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    // The trailing colon is part of the name, and a selector meant for another target is left
    // unresolved.
    if (target == this && name && std::strcmp(name, "pressedBackBtn:") == 0)
        return eng_menu_selector(kvCardCollectionLayer::pressedBackBtn);
    return nullptr;
}

void kvCardCollectionLayer::onEnter() {
    kvCCBLayer::onEnter();
    scheduleOnce(eng_schedule_selector(kvCardCollectionLayer::CheckRelogin), kReloginDelay);
}

void kvCardCollectionLayer::CheckRelogin(float) {
    if (NeedRelogin())
        ShowReloginPopup();
}

void kvCardCollectionLayer::pressedBackBtn(eng::Ref*) {}
