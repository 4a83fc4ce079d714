/*
 * Swaps a loaded sprite's picture for a progress bar that draws the same picture. The bar is made
 * once, when the layout has loaded, and added as a child. From then on visibility, opacity and
 * colour set on the sprite are passed to the bar as well; before that they reach only the sprite.
 */
#include "framework/kvGaugeSprite.h"

#include "eng/node/ProgressBar.h"
#include "eng/texture/TextureCache.h"

#include <vector>

kvGaugeSprite* kvGaugeSprite::create() {
    auto* sprite = new kvGaugeSprite();
    if (!sprite->init()) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void kvGaugeSprite::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    // A second load notice must not build another bar, since the sprite's texture is the
    // transparent one by then.
    if (bar_)
        return;
    // The bar's image takes the texture here, before the sprite's own is replaced by 2 x 2 pixels
    // of four zero bytes each.
    eng::Sprite* image = getTexture() ? eng::Sprite::createWithTexture(getTexture()) : nullptr;
    eng::ProgressBar* bar = image ? eng::ProgressBar::create(image) : nullptr;
    if (!bar)
        return;
    bar_ = bar;
    addChild(bar_);

    // The sprite keeps its size and place but draws nothing: only the bar shows the image.
    eng::Texture2D* alpha = eng::TextureCache::getInstance()->addImageFromData(
        kAlphaImageKey, std::vector<std::uint8_t>(2 * 2 * 4, 0), 2, 2);
    if (alpha)
        setTexture(alpha);

    // The bar starts full but hidden and appears with setVisible(true).
    bar_->setVisible(false);
    bar_->setAnchorPoint(eng::Point(0, 0));
    bar_->setType(eng::ProgressBar::Type::Bar);
    bar_->setMidpoint(eng::Point(0, 0.5f));
    bar_->setPercentage(100);
    // Only the width follows the percentage: at 50 the left half shows at full height.
    bar_->setBarChangeRate(eng::Point(1, 0));
}

eng::SEL_MenuHandler kvGaugeSprite::onResolveMenuItemSelector(eng::Ref*, const char*) {
    return nullptr;
}

eng::SEL_Control kvGaugeSprite::onResolveControlSelector(eng::Ref*, const char*) {
    return nullptr;
}

bool kvGaugeSprite::onAssignMember(eng::Ref*, const char*, eng::Node*) {
    return true;
}

void kvGaugeSprite::setVisible(bool visible) {
    eng::Sprite::setVisible(visible);
    if (bar_)
        bar_->setVisible(visible);
}

void kvGaugeSprite::setOpacity(std::uint8_t opacity) {
    eng::Sprite::setOpacity(opacity);
    if (bar_)
        bar_->setOpacity(opacity);
}

void kvGaugeSprite::setColor(const eng::Color3B& color) {
    eng::Sprite::setColor(color);
    if (bar_)
        bar_->setColor(color);
}
