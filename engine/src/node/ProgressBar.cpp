/*
 * Wraps a retained sprite and works out which part of it should show for a percentage from 0 to
 * 100. The setters clamp their input, so getShownRect can compute without checks of its own.
 * Opacity and colour changes are passed on to the sprite.
 */
#include "eng/node/ProgressBar.h"

#include "eng/node/Sprite.h"

#include <algorithm>

namespace eng {

ProgressBar::ProgressBar() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

ProgressBar::~ProgressBar() {
    if (sprite_)
        sprite_->release();
}

ProgressBar* ProgressBar::create(Sprite* sprite) {
    if (!sprite)
        return nullptr;
    auto* bar = new ProgressBar();
    bar->setSprite(sprite);
    bar->autorelease();
    return bar;
}

void ProgressBar::setSprite(Sprite* sprite) {
    if (!sprite || sprite == sprite_)
        return;
    // Retained before the old sprite is released, in case the old one holds the last reference to
    // the new one.
    sprite->retain();
    if (sprite_)
        sprite_->release();
    sprite_ = sprite;
    setContentSize(sprite->getContentSize());
}

void ProgressBar::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressBar::setMidpoint(const Point& midpoint) {
    midpoint_ = Point(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressBar::setBarChangeRate(const Point& rate) {
    barChangeRate_ = Point(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

// With size 200x40, 25 percent, rate (1, 0) and midpoint (0, 0.5), fx is 0.25 and fy is 1, giving
// a 50x40 rectangle at the origin. A rate of 0 keeps that axis full.
Rect ProgressBar::getShownRect() const {
    const Size& size = getContentSize();
    if (type_ == Type::Radial)
        return Rect(Point(), size);
    const float alpha = percentage_ / 100.0f;
    const float fx = 1 - barChangeRate_.x * (1 - alpha);
    const float fy = 1 - barChangeRate_.y * (1 - alpha);
    const float w = size.width * fx, h = size.height * fy;
    return Rect(midpoint_.x * (size.width - w), midpoint_.y * (size.height - h), w, h);
}

void ProgressBar::setOpacity(std::uint8_t opacity) {
    NodeRGBA::setOpacity(opacity);
    if (sprite_)
        sprite_->setOpacity(opacity);
}

void ProgressBar::setColor(const Color3B& color) {
    NodeRGBA::setColor(color);
    if (sprite_)
        sprite_->setColor(color);
}

} // namespace eng
