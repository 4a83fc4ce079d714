#include "shop/kvBattleShopPopupLayer.h"

#include "eng/node/MenuItem.h"

#include <boost/algorithm/string/predicate.hpp>

kvBattleShopPopupLayer* kvBattleShopPopupLayer::create() {
    auto* layer = new kvBattleShopPopupLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool kvBattleShopPopupLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (name && boost::algorithm::iequals(name, "BTN_CLOSE")) {
        closeButton_ = node;
        return true;
    }
    return false;
}

eng::SEL_MenuHandler kvBattleShopPopupLayer::onResolveMenuItemSelector(eng::Ref*, const char* name) {
    if (name && boost::algorithm::iequals(name, "onClose"))
        return eng_menu_selector(kvBattleShopPopupLayer::onClose);
    return nullptr;
}

void kvBattleShopPopupLayer::setCompleteDelegate(eng::Ref* target, eng::SEL_CallFunc callback) {
    target_ = target;
    callback_ = callback;
}

void kvBattleShopPopupLayer::onClose(eng::Ref*) {
    auto* item = dynamic_cast<eng::MenuItem*>(closeButton_);
    if (item && !item->isEnabled())
        return;
    if (item)
        item->setEnabled(false);
    eng::Ref* target = target_;
    eng::SEL_CallFunc callback = callback_;
    target_ = nullptr;
    callback_ = nullptr;
    if (target && callback)
        (target->*callback)();
}
