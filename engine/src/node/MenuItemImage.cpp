/*
 * Builds menu items from image files or sprite frames. The shorter create() overloads end in the
 * longest one, which turns file names into sprites and passes them to initWithImages(); the frame
 * setters replace a single image later.
 */
#include "eng/node/MenuItemImage.h"

#include "eng/node/Sprite.h"

namespace eng {

namespace {
Node* imageOf(const std::string& file) {
    // An empty name gives no sprite. An item without a selected or disabled image shows its normal
    // one in that state.
    return file.empty() ? nullptr : Sprite::create(file);
}
} // namespace

MenuItemImage* MenuItemImage::create() {
    return create("", "", "", nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile) {
    return create(normalFile, selectedFile, disabledFile, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Ref* target, SEL_MenuHandler selector) {
    return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItemImage();
    item->initWithImages(imageOf(normalFile), imageOf(selectedFile), imageOf(disabledFile), target, selector);
    item->autorelease();
    return item;
}

void MenuItemImage::setNormalSpriteFrame(SpriteFrame* frame) {
    // A null frame removes the current image, here and in the two setters below.
    setNormalImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setSelectedSpriteFrame(SpriteFrame* frame) {
    setSelectedImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

void MenuItemImage::setDisabledSpriteFrame(SpriteFrame* frame) {
    setDisabledImage(frame ? Sprite::createWithSpriteFrame(frame) : nullptr);
}

} // namespace eng
