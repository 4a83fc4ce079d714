/*
 * Holds one picture's region of a texture together with its trim data, keeping its own reference
 * on that texture. The factory functions lead to the five-argument createWithTexture, which
 * rejects a null texture and returns an autoreleased frame. Since setTexture ignores null too, the
 * other members use texture_ without testing it.
 */
#include "eng/texture/SpriteFrame.h"

#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

namespace eng {

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                         const Size& originalSize)
    : texture_(texture), rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {
    texture_->retain();
}

SpriteFrame::~SpriteFrame() {
    texture_->release();
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& imageFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(imageFile), rect);
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (!texture || texture == texture_)
        return;
    // Retaining the new texture before releasing the old one keeps texture_ from being swapped for
    // an object that the release has just freed.
    texture->retain();
    texture_->release();
    texture_ = texture;
}

} // namespace eng
