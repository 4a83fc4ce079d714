/*
 * Keeps a bar sprite in step with a table view. creatScrollbar copies the table's heights into a
 * strip along its right edge, and setBarRefresh later rereads the content height and offset. The
 * length has to be computed before the place, because setBarPosition adds barLength_ to its
 * result.
 */
#include "framework/kvTableView_ScrollBar.h"

#include "framework/kvTableView.h"

#include "eng/node/NineSliceSprite.h"

kvTableView_ScrollBar* kvTableView_ScrollBar::creatScrollbar(kvTableView* table) {
    if (!table)
        return nullptr;
    auto* layer = new kvTableView_ScrollBar();
    if (!layer->initWithColor(eng::Color4B(0, 255, 0, 0), kBarWidth, table->getViewSize().height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    layer->setAnchorPoint(eng::Point(0, 0));
    layer->bar_ = eng::NineSliceSprite::create(
        "SU_BU_SCROLL_2.png", eng::Rect(0, 0, kBarWidth, kMinBarLength), eng::Rect(3, 10, 10, 27));
    if (layer->bar_) {
        layer->bar_->setAnchorPoint(eng::Point(0, 0));
        layer->bar_->setPosition(eng::Point(layer->bar_->getContentSize().width * 0.5f, 0));
        layer->addChild(layer->bar_);
    }
    layer->viewHeight_ = table->getViewSize().height;
    layer->contentHeight_ = table->getContentSize().height;
    const eng::Point& at = table->getPosition();
    layer->setPosition(eng::Point(at.x + table->getViewSize().width - kBarWidth, at.y));
    layer->setVisible(layer->contentHeight_ > layer->viewHeight_);
    layer->setBarScale();
    layer->setBarPosition(table->getContainer()->getPositionY());
    return layer;
}

void kvTableView_ScrollBar::setBarRefresh(kvTableView* table) {
    contentHeight_ = table->getContentSize().height;
    setVisible(contentHeight_ > viewHeight_);
    // The view height is fixed at creation, so the length changes only with the content height; a
    // refresh that merely moved the offset skips the resize.
    if (contentHeight_ != scaledContentHeight_)
        setBarScale();
    setBarPosition(table->getContainer()->getPositionY());
}

void kvTableView_ScrollBar::setBarScale() {
    scaledContentHeight_ = contentHeight_;
    if (contentHeight_ <= 0)
        return;
    // The bar takes the same share of the view as the view takes of the content: 400 of 1600 gives
    // 400 * 0.25 = 100.
    barLength_ = viewHeight_ * (viewHeight_ / contentHeight_);
    if (barLength_ < kMinBarLength || barLength_ >= viewHeight_ || !bar_)
        return;
    bar_->setPreferredSize(eng::Size(kBarWidth, barLength_));
}

void kvTableView_ScrollBar::setBarPosition(float offsetY) {
    if (contentHeight_ <= 0 || !bar_)
        return;
    // From view height − length at the first row down to 0 at the last.
    float y = viewHeight_ * ((-offsetY - viewHeight_) / contentHeight_) + barLength_;
    // An offset beyond either end leaves the bar at its last valid place. With view 400 and
    // content 1600, offset -1200 gives 400 * (800 / 1600) + 100 = 300, the top of the range.
    if (y < 0 || y > viewHeight_ - barLength_ + 1.0f)
        return;
    bar_->setPositionY(y);
}
