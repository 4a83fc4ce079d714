/*
 * Shows a rectangle of a texture, set either directly or through a sprite frame. The factories run
 * an init method, which ends in initWithTexture or setDisplayFrame; both swap the texture through
 * replaceTexture and then store the rectangle and content size. The sprite holds one reference to
 * its texture and one to its current frame, and the destructor gives both back. displayFrame goes
 * the other way and describes the current state as a frame, which the animation hooks use to read
 * and restore the picture.
 */
#include "eng/node/Sprite.h"

#include "eng/texture/SpriteFrame.h"
#include "eng/texture/SpriteFrameCache.h"
#include "eng/texture/Texture2D.h"
#include "eng/texture/TextureCache.h"

namespace eng {

namespace {

// The texture must not be null, so callers test it first.
Rect wholeTexture(const Texture2D* texture) {
    return Rect(Point(), texture->getContentSize());
}

// Takes over the reference from new: a failed init releases the sprite at once and yields null, a
// successful one hands it to the autorelease pool.
template <class F> Sprite* made(Sprite* sprite, F&& init) {
    if (!init(sprite)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

} // namespace

Sprite::Sprite() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

Sprite::~Sprite() {
    if (frame_)
        frame_->release();
    if (texture_)
        texture_->release();
}

bool Sprite::init() {
    return true;
}

Sprite* Sprite::create() {
    auto* s = new Sprite();
    s->init();
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    // The null test must come first, because wholeTexture reads the texture's size.
    return made(new Sprite(),
                [&](Sprite* s) { return texture && s->initWithTexture(texture, wholeTexture(texture)); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return made(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return texture && initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture)
        return false;
    replaceTexture(texture);
    // The sprite no longer shows a frame, so the old one is dropped and its trim offset cleared
    // with it.
    if (frame_) {
        frame_->release();
        frame_ = nullptr;
    }
    offset_ = Point();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return false;
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    return initWithSpriteFrame(SpriteFrameCache::getInstance()->spriteFrameByName(frameName));
}

// Expects a non-null texture. The new one is retained before the old one is released, and setting
// the same texture again changes no counts.
void Sprite::replaceTexture(Texture2D* texture) {
    if (texture == texture_)
        return;
    texture->retain();
    if (texture_)
        texture_->release();
    texture_ = texture;
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture)
        return;
    const bool hadTexture = texture_ != nullptr;
    replaceTexture(texture);
    // A sprite made empty takes the whole image; otherwise the rectangle stays.
    if (!hadTexture && rect_.size == Size())
        setTextureRect(wholeTexture(texture));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The rectangle is the area inside the texture, while the content size is that of the picture
// before trimming. A 60x40 rectangle cut from a 64x64 picture still gives a 64x64 node, so layout
// does not shift between frames.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Retaining first keeps the frame alive when it is the one already held.
    frame->retain();
    if (frame_)
        frame_->release();
    frame_ = frame;
    replaceTexture(frame->getTexture());
    offset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The stored frame may be out of date, since setTexture and setTextureRect leave it in place. It
// is returned only while it still matches; otherwise a new frame is built from the current values.
// Null means there is no texture.
SpriteFrame* Sprite::displayFrame() const {
    if (frame_ && isFrameDisplayed(frame_))
        return frame_;
    if (!texture_)
        return nullptr;
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, offset_, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Only texture and rectangle are compared, not rotation or offset.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

bool Sprite::setFrameFromAtlas(const std::string& plist, const std::string& frameName) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(plist);
    if (SpriteFrame* frame = frames->spriteFrameByName(frameName)) {
        setDisplayFrame(frame);
        return true;
    }
    Texture2D* notFound = TextureCache::getInstance()->getNotFoundTexture();
    // The placeholder replaces whatever was shown before, so a false result still changes the
    // sprite.
    initWithTexture(notFound, wholeTexture(notFound));
    return false;
}

Ref* Sprite::currentAnimationFrame() const {
    return displayFrame();
}

void Sprite::showAnimationFrame(Ref* frame) {
    // Objects of another type, and null, fail the cast and leave the picture alone.
    if (auto* f = dynamic_cast<SpriteFrame*>(frame))
        setDisplayFrame(f);
}

} // namespace eng
