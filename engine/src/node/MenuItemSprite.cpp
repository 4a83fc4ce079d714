/*
 * Shows one of up to three child nodes according to the item's state. The child list owns the
 * images, and the slots merely point at them. A change of image, highlight or enabled flag ends in
 * updateImages(), which makes the node picked by getShownImage() visible and hides the others.
 */
#include "eng/node/MenuItemSprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Ref* target, SEL_MenuHandler selector) {
    return create(normal, selected, nullptr, target, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    auto* item = new MenuItemSprite();
    item->initWithImages(normal, selected, disabled, target, selector);
    item->autorelease();
    return item;
}

void MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Ref* target,
                                    SEL_MenuHandler selector) {
    setTarget(target, selector);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
}

// Swaps the node in one slot. Passing the current node again does nothing, which spares it the
// cleanup that removeChild() would run on its actions and timers.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot)
        return;
    if (slot)
        removeChild(slot, true);
    slot = image;
    if (image) {
        // addChild() refuses a node that has a parent. Detaching without cleanup keeps the node's
        // actions and timers.
        if (image->getParent())
            image->removeFromParentAndCleanup(false);
        addChild(image);
        image->setAnchorPoint(Point(0, 0));
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image);
    // The item takes the size of its normal image; clearing that image keeps the last size.
    if (normalImage_)
        setContentSize(normalImage_->getContentSize());
    updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image);
    updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabledImage_, image);
    updateImages();
}

Node* MenuItemSprite::getShownImage() const {
    // A disabled item ignores its highlight: without a disabled image it shows the normal one,
    // even while selected.
    if (!isEnabled() && disabledImage_)
        return disabledImage_;
    if (isEnabled() && isSelected() && selectedImage_)
        return selectedImage_;
    return normalImage_;
}

void MenuItemSprite::updateImages() {
    Node* shown = getShownImage();
    // If there is nothing to show, shown is null and the images present are all hidden.
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image)
            image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    // Hidden images get the value too, so a later state change shows them with the right opacity.
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image)
            image->setOpacity(opacity);
    }
}

void MenuItemSprite::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image)
            image->setColor(color);
    }
}

} // namespace eng
