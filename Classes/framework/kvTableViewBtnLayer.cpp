/*
 * Binds the label and menu of a paging row from its layout and forwards a tap to the stored
 * callback. The load assigns the members and resolves the menu selector to pressedMore; the list
 * then calls setText and setCallBack.
 */
#include "framework/kvTableViewBtnLayer.h"

#include "framework/LayoutBinding.h"
#include "framework/kvListBtnMenu.h"

#include "eng/node/TextLabel.h"

#include <cstring>

kvTableViewBtnLayer* kvTableViewBtnLayer::create() {
    auto* layer = new kvTableViewBtnLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvTableViewBtnLayer::setText(const std::string& text) {
    // Without a matching label in the layout the text is dropped.
    if (label_)
        label_->setString(text);
}

void kvTableViewBtnLayer::setCallBack(eng::Ref* target, eng::SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
}

void kvTableViewBtnLayer::setTouchAccetableArea(const eng::Rect& rect) {
    kvListButtonLayer::setTouchAccetableArea(rect);
    // The menu needs the same area as the row, as it is given its own copy.
    if (moreMenu_)
        moreMenu_->setTouchAccetableArea(rect);
}

void kvTableViewBtnLayer::pressedMore(eng::Ref* sender) {
    // Passes on the tapped item itself, which the list's page steps disable; without a callback
    // the tap does nothing.
    if (target_ && selector_)
        (target_->*selector_)(sender);
}

void kvTableViewBtnLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {}

bool kvTableViewBtnLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    if (LayoutBinding::sameName(name, "TXT_MORE_LKM"))
        label_ = dynamic_cast<eng::TextLabel*>(node);
    else if (LayoutBinding::sameName(name, "MENU_MORE_LKM"))
        moreMenu_ = dynamic_cast<kvListBtnMenu*>(node);
    else
        return false;
    return true;
}

eng::SEL_MenuHandler kvTableViewBtnLayer::onResolveMenuItemSelector(eng::Ref* target, const char* name) {
    if (target == this && name && std::strcmp(name, "MORE_LKM") == 0)
        return eng_menu_selector(kvTableViewBtnLayer::pressedMore);
    return nullptr;
}
