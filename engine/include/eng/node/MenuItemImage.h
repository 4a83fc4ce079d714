#pragma once

#include "eng/node/MenuItemSprite.h"

#include <string>

namespace eng {

class SpriteFrame;

// A sprite menu item made from image files or sprite frames. A missing image leaves its slot empty.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "");
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);

    void setNormalSpriteFrame(SpriteFrame* frame);
    void setSelectedSpriteFrame(SpriteFrame* frame);
    void setDisabledSpriteFrame(SpriteFrame* frame);

protected:
    MenuItemImage() = default;
};

} // namespace eng
