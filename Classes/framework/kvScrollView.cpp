/*
 * Decides which touches a scroll view accepts, sets up a drag or a pinch from them, and jumps to a
 * stored target while staying within the scroll limits. The touch state belongs to the engine's
 * scroll view, whose later touch handling continues from what is set here.
 */
#include "framework/kvScrollView.h"

#include "eng/director/Director.h"
#include "eng/input/Touch.h"

#include <algorithm>

kvScrollView* kvScrollView::create(const eng::Size& viewSize) {
    auto* view = new kvScrollView();
    if (!view->initWithViewSize(viewSize, nullptr)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool kvScrollView::touchBegan(eng::Touch* touch) {
    if (!isVisible() || !touch)
        return false;
    eng::Point origin = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    eng::Rect frame(origin, viewSize_);
    eng::Point inContainer = container_->convertTouchToNodeSpace(touch);
    // The size is tested before the touch is added, so two held touches still admit a third. That
    // third one is accepted but changes neither the drag nor the pinch data.
    if (touches_.size() > 2 || touchMoved_ ||
        !frame.containsPoint(container_->convertToWorldSpace(inContainer)))
        return false;
    if (!holdsTouch(touch))
        addTouch(touch);
    if (touches_.size() == 1) {
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = eng::Point(0, 0);
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        // A second finger starts a pinch.
        eng::Point a = convertTouchToNodeSpace(touches_[0]);
        eng::Point b = convertTouchToNodeSpace(touches_[1]);
        touchPoint_ = eng::Point((a.x + b.x) / 2, (a.y + b.y) / 2);
        // The finger distance is measured in container space, whereas the midpoint above is in the
        // view's own space.
        touchLength_ = container_->convertTouchToNodeSpace(touches_[0])
                           .getDistance(container_->convertTouchToNodeSpace(touches_[1]));
        dragging_ = false;
    }
    return true;
}

void kvScrollView::moveToNextTarget() {
    eng::Size win = eng::Director::instance()->getWinSize();
    // With a 640 by 960 window and target (-100, -300), the container goes to (220, 380) before
    // clamping.
    eng::Point p(win.width / 2 + nextTarget_.x, win.height / 2 + nextTarget_.y + kTargetLift);
    container_->setPosition(p);
    eng::Point low = minInsetPoint();
    eng::Point high = maxInsetPoint();
    eng::Point at = container_->getPosition();
    // If the limits cross, low wins, because max is applied last.
    eng::Point clamped(std::max(low.x, std::min(high.x, at.x)), std::max(low.y, std::min(high.y, at.y)));
    setContentOffset(clamped, false);
}

void kvScrollView::scrollViewDidScroll(eng::ScrollView*) {}

void kvScrollView::scrollViewDidZoom(eng::ScrollView*) {}
