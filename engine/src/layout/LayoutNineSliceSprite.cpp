/*
 * Sets up a nine-slice sprite from an image file or a cached sprite frame; if the source is not
 * found, the loaders return false before touching the sprite.
 */
#include "eng/layout/LayoutNineSliceSprite.h"

#include "eng/texture/SpriteFrame.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

namespace eng {

LayoutNineSliceSprite* LayoutNineSliceSprite::create() {
    auto* sprite = new LayoutNineSliceSprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

bool LayoutNineSliceSprite::loadImage(const std::string& file, const Rect* rect, const Rect* insets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return false;
    // Without a rect the slice covers the whole texture at its content size; without insets a
    // default Rect is passed on.
    return initWithTexture(texture, rect ? *rect : Rect(Point(), texture->getContentSize()),
                           insets ? *insets : Rect());
}

bool LayoutNineSliceSprite::loadFrame(const std::string& frameName, const Rect* insets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (!frame)
        return false;
    return initWithTexture(frame->getTexture(), frame->getRect(), insets ? *insets : Rect());
}

} // namespace eng
