/*
 * Binds a close button and a Voz list from a layout, fills the list once the layout is loaded and
 * gives control back through one delegate. onNodeLoaded() relies on onAssignMember() having set
 * list_. The list gets the same delegate as the close button, so both lead back to one target.
 */
#include "shop/kvBattleShopPopupLayer.h"

#include "framework/LayoutBinding.h"
#include "shop/kvIapMgr.h"
#include "shop/kvVozSellPopupLayer.h"

#include "eng/node/MenuItem.h"

kvBattleShopPopupLayer* kvBattleShopPopupLayer::create() {
    auto* layer = new kvBattleShopPopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleShopPopupLayer::onAssignMember(eng::Ref* target, const char* name, eng::Node* node) {
    if (name && LayoutBinding::sameName(name, "BTN_CLOSE_POPUP")) {
        // A node of another type gives null here, yet the name counts as handled; later uses test
        // the pointer.
        closeButton_ = dynamic_cast<eng::MenuItem*>(node);
        return true;
    }
    if (name && LayoutBinding::sameName(name, "TABLIST_VOZ_PBSP")) {
        list_ = dynamic_cast<kvVozSellPopupLayer*>(node);
        return true;
    }
    return kvCCBLayer::onAssignMember(target, name, node);
}

eng::SEL_MenuHandler kvBattleShopPopupLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name && std::string(name) == "CLOSE_POPUP")
        return eng_menu_selector(kvBattleShopPopupLayer::pressedClosePopupBtn);
    return nullptr;
}

void kvBattleShopPopupLayer::onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) {
    kvCCBLayer::onNodeLoaded(node, loader);
    if (list_) {
        list_->addScrollBar();
        list_->reloadData();
    }
    kvIapMgr::Instance()->RetryReceipts();
}

void kvBattleShopPopupLayer::setCompleteDelegate(eng::Ref* target, eng::SEL_CallFunc selector) {
    target_ = target;
    selector_ = selector;
    // Passed on only when the list is already bound, so call this after the layout is loaded.
    if (list_)
        list_->setCompleteDelegate(target, selector);
}

void kvBattleShopPopupLayer::pressedClosePopupBtn(eng::Ref*) {
    if (closeButton_) {
        if (!closeButton_->isEnabled())
            return;
        // Disabled before the delegate runs, so a second tap on the button returns above.
        closeButton_->setEnabled(false);
    }
    if (target_ && selector_)
        (target_->*selector_)();
}
