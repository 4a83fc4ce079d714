/*
 * Builds a list cell's button from nodes named in a layout. onAssignMember collects the nodes,
 * then onNodeLoaded moves the sprites into one menu item under the menu; setTag and setCallBack
 * reach that item only once it exists.
 */
#include "framework/kvListButtonLayer.h"

#include "framework/LayoutBinding.h"
#include "framework/kvListBtnMenu.h"

#include "eng/node/MenuItemSprite.h"
#include "eng/node/Sprite.h"

namespace {} // namespace

kvListButtonLayer* kvListButtonLayer::create() {
    auto* layer = new kvListButtonLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void kvListButtonLayer::setTag(int tag) {
    kvCCBLayer::setTag(tag);
    if (menuItem_)
        menuItem_->setTag(tag);
}

void kvListButtonLayer::setCallBack(eng::Ref* target, eng::SEL_MenuHandler selector) {
    if (menuItem_)
        menuItem_->setTarget(target, selector);
}

void kvListButtonLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // Makes a repeated call harmless. The normal sprite and menu are required, while the selected
    // sprite and touch area are optional.
    if (menuItem_ || !normalSprite_ || !menu_)
        return;
    eng::Size size = touchArea_ ? touchArea_->getContentSize() : normalSprite_->getContentSize();
    // Taken out of the layout into the item; held while they have no parent.
    eng::RefPtr<eng::Sprite> normal(normalSprite_);
    eng::RefPtr<eng::Sprite> selected(selectSprite_);
    normal->removeFromParentAndCleanup(false);
    normal->setPosition(eng::Point(0, 0));
    if (selected) {
        selected->removeFromParentAndCleanup(false);
        selected->setPosition(eng::Point(0, 0));
    }
    menuItem_ = eng::MenuItemSprite::create(normal.get(), selected.get());
    // Half the size centres the item: a 200 by 80 touch area puts it at (100, 40).
    menuItem_->setPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
    menuItem_->setContentSize(size);
    menu_->addChild(menuItem_);
}

// A matched name returns true even when the cast yields null, so a btnMenu node of another type
// leaves menu_ null and no item is built.
bool kvListButtonLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (LayoutBinding::sameName(name, "btnMenu"))
        menu_ = dynamic_cast<kvListBtnMenu*>(node);
    else if (LayoutBinding::sameName(name, "normalSprite"))
        normalSprite_ = dynamic_cast<eng::Sprite*>(node);
    else if (LayoutBinding::sameName(name, "selectSprite"))
        selectSprite_ = dynamic_cast<eng::Sprite*>(node);
    else if (LayoutBinding::sameName(name, "btnTouchArea"))
        touchArea_ = node;
    else
        return false;
    return true;
}

// Resolves no selector by name; the item's target comes through setCallBack.
eng::SEL_MenuHandler kvListButtonLayer::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvListButtonLayer::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}
