/*
 * Holds a texture area and the centre rectangle that splits it into nine parts. The factories look
 * a texture up by file or frame name, return null if the lookup fails and otherwise end in
 * initWithTexture(). The inset getters turn the centre rectangle into four border widths.
 */
#include "eng/node/NineSliceSprite.h"

#include "eng/texture/SpriteFrame.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

namespace eng {

NineSliceSprite::NineSliceSprite() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

NineSliceSprite::~NineSliceSprite() {
    if (texture_)
        texture_->release();
}

NineSliceSprite* NineSliceSprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return nullptr;
    return create(file, Rect(Point(), texture->getContentSize()), Rect());
}

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture)
        return nullptr;
    auto* s = new NineSliceSprite();
    s->initWithTexture(texture, rect, capInsets);
    s->autorelease();
    return s;
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(frameName);
    if (!frame)
        return nullptr;
    auto* s = new NineSliceSprite();
    s->initWithTexture(frame->getTexture(), frame->getRect(), Rect());
    s->autorelease();
    return s;
}

bool NineSliceSprite::initWithTexture(Texture2D* texture, const Rect& rect, const Rect& capInsets) {
    // Retained before the old one is released, in case both are the same texture.
    texture->retain();
    if (texture_)
        texture_->release();
    texture_ = texture;
    rect_ = rect;
    // Must follow the assignment of rect_, from which default insets are computed.
    setCapInsets(capInsets);
    setContentSize(rect.size);
    return true;
}

void NineSliceSprite::setCapInsets(const Rect& insets) {
    // An all-zero rectangle asks for equal thirds: a 90 by 60 area gets a 30 by 20 centre at (30,
    // 20).
    if (insets == Rect()) {
        const float w = rect_.size.width / 3, h = rect_.size.height / 3;
        capInsets_ = Rect(w, h, w, h);
    } else {
        capInsets_ = insets;
    }
}

float NineSliceSprite::getInsetLeft() const {
    return capInsets_.origin.x;
}

float NineSliceSprite::getInsetTop() const {
    return capInsets_.origin.y;
}

float NineSliceSprite::getInsetRight() const {
    // An area 90 wide whose centre starts at 30 and is 30 wide leaves 90 - 30 - 30 = 30.
    return rect_.size.width - capInsets_.origin.x - capInsets_.size.width;
}

float NineSliceSprite::getInsetBottom() const {
    return rect_.size.height - capInsets_.origin.y - capInsets_.size.height;
}

} // namespace eng
