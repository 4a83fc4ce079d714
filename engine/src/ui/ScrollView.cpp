/*
 * Shows a container node through a fixed-size window and moves or scales it by touch. One finger
 * drags, with the last step carried on as momentum after release; two fingers zoom. touches_ holds
 * retained touches, while dragging_ and touchMoved_ tell a drag, a pinch and a resting finger
 * apart. Position changes are announced through notifyScroll, and relocateContainer brings an
 * overshot container back into range. Child and content-size calls are redirected to the
 * container, so code meaning the view itself calls Layer's versions. Offset and zoom functions
 * need the container that initWithViewSize installs.
 */
#include "eng/ui/ScrollView.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchDispatcher.h"
#include "eng/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Marks the container's scroll action, so stopping it leaves other actions on the container
// running.
constexpr int kAnimatedScrollTag = 0x5C011;

// Rectangles that merely touch count as overlapping: spans 0 to 10 and 10 to 20 give a width of
// zero and true.
bool intersection(const Rect& a, const Rect& b, Rect& out) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 < x0 || y1 < y0)
        return false;
    out = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

} // namespace

// Its clip is set around every frame's walk of its content.
ScrollView::ScrollView() {
    setVisitEveryFrame(true);
}

ScrollView::~ScrollView() {
    for (Touch* t : touches_)
        t->release();
    if (container_)
        container_->release();
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (viewSize.width < 0 || viewSize.height < 0)
        return false;
    // Runs before a container exists, so sizes set by it go to the layer itself.
    Layer::init();
    setTouchMode(TouchMode::OneByOne);
    if (!container) {
        container = Layer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Point(0, 0));
    }
    setContainer(container);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Ignoring null preserves the rule that container_ stays set once installed. Passing the
    // current container again must not detach it.
    if (!container || container == container_)
        return;
    if (container_) {
        Layer::removeChild(container_, true);
        container_->release();
    }
    // This reference is separate from the child list's, so container_ remains valid even if the
    // node is removed from the view.
    container->retain();
    container_ = container;
    container_->setPosition(Point(0, 0));
    Layer::addChild(container_);
}

void ScrollView::setViewSize(const Size& size) {
    viewSize_ = size;
    // The view's own setContentSize would resize the container instead.
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    // Layer's own initialisation sets a size before there is a container.
    if (container_)
        container_->setContentSize(size);
    else
        Layer::setContentSize(size);
}

const Size& ScrollView::getContentSize() const {
    return container_ ? container_->getContentSize() : Layer::getContentSize();
}

void ScrollView::addChild(Node* child) {
    addChild(child, child ? child->getZOrder() : 0);
}

void ScrollView::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->getTag() : -1);
}

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    // The container is the one node attached to the view itself; without this test it would be
    // added to itself.
    if (child == container_ || !container_)
        Layer::addChild(child, zOrder, tag);
    else
        container_->addChild(child, zOrder, tag);
}

Point ScrollView::getContentOffset() const {
    return container_->getPosition();
}

Point ScrollView::maxContainerOffset() const {
    return Point(0, 0);
}

Point ScrollView::minContainerOffset() const {
    const Size& content = container_->getContentSize();
    // The offset that lines up the far edges: a view of 100 with content of 300 gives -200 at
    // scale 1. Content of 60 gives 40, above the maximum of zero, which is why users of the two
    // limits sort them first.
    return Point(viewSize_.width - content.width * container_->getScaleX(),
                 viewSize_.height - content.height * container_->getScaleY());
}

Point ScrollView::minInsetPoint() const {
    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    // Extends the resting range by a share of the view size, giving a drag room to overshoot
    // before it is stopped.
    return Point(std::min(lo.x, hi.x) - viewSize_.width * kBounceMarginRatio,
                 std::min(lo.y, hi.y) - viewSize_.height * kBounceMarginRatio);
}

Point ScrollView::maxInsetPoint() const {
    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    return Point(std::max(lo.x, hi.x) + viewSize_.width * kBounceMarginRatio,
                 std::max(lo.y, hi.y) + viewSize_.height * kBounceMarginRatio);
}

Point ScrollView::clampToInsets(const Point& offset) const {
    const Point lo = minInsetPoint(), hi = maxInsetPoint();
    return Point(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

void ScrollView::notifyScroll() {
    onScrolled();
    if (delegate_)
        delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kBounceDuration);
        return;
    }
    // The offset is applied as given; callers that need limits clamp it beforehand.
    container_->setPosition(offset);
    notifyScroll();
}

void ScrollView::stopAnimatedScroll() {
    // The action and the per-frame callback go together. Cutting the sequence short means
    // stoppedAnimatedScroll does not run.
    container_->stopActionByTag(kAnimatedScrollTag);
    unschedule(eng_schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float duration) {
    // Ends an earlier animation, so two moves never compete for the container.
    stopAnimatedScroll();
    Action* move = Sequence::create(
        {MoveTo::create(duration, offset),
         CallFuncN::create(this, eng_callfuncN_selector(ScrollView::stoppedAnimatedScroll))});
    move->setTag(kAnimatedScrollTag);
    container_->runAction(move);
    // The action moves the container directly, bypassing setContentOffset, so this callback
    // reports the steps in between.
    schedule(eng_schedule_selector(ScrollView::performedAnimatedScroll));
}

void ScrollView::performedAnimatedScroll(float) {
    // A finger that takes hold wins over the animation.
    if (dragging_) {
        stopAnimatedScroll();
        return;
    }
    notifyScroll();
}

void ScrollView::stoppedAnimatedScroll(Node*) {
    unschedule(eng_schedule_selector(ScrollView::performedAnimatedScroll));
    // Reports the final position, since the callback has just been unscheduled.
    notifyScroll();
}

void ScrollView::relocateContainer(bool animated) {
    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    const Point now = getContentOffset();
    // Uses the range without the bounce margin. With a view of 100 and content of 300, an x of 30
    // goes to 0 and -250 goes to -200; content of 60 may rest anywhere from 0 to 40.
    const Point inside(std::clamp(now.x, std::min(lo.x, hi.x), std::max(lo.x, hi.x)),
                       std::clamp(now.y, std::min(lo.y, hi.y), std::max(lo.y, hi.y)));
    if (!(inside == now))
        setContentOffset(inside, animated);
}

float ScrollView::getZoomScale() const {
    return container_->getScaleX();
}

void ScrollView::setZoomScale(float scale, bool) {
    // The limits are sorted because std::clamp needs the lower one first.
    scale = std::clamp(scale, std::min(minScale_, maxScale_), std::max(minScale_, maxScale_));
    if (scale == getZoomScale())
        return;
    // Keep the content under the middle of the view where it is.
    const Point center(viewSize_.width / 2, viewSize_.height / 2);
    const Point world = convertToWorldSpace(center);
    const Point inContainer = container_->convertToNodeSpace(world);
    container_->setScale(scale);
    // Finds where the content point from the middle has gone, then shifts the container by the
    // difference. In a view 100 wide with the container at 0, anchored at its origin, going from
    // scale 1 to 2 moves content point 50 to 100; a shift of -50 brings it back to 50.
    const Point moved = convertToNodeSpace(container_->convertToWorldSpace(inContainer));
    container_->setPosition(container_->getPosition() + (center - moved));
    notifyScroll();
    if (delegate_)
        delegate_->scrollViewDidZoom(this);
}

Rect ScrollView::getViewRect() const {
    // World coordinates, as needed by both the touch test and the scissor.
    return nodeToWorldTransform().apply(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::hasVisibleParents() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

bool ScrollView::holdsTouch(const Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

void ScrollView::addTouch(Touch* touch) {
    // A touch is held once, so one release in removeTouch balances it.
    if (holdsTouch(touch))
        return;
    touch->retain();
    touches_.push_back(touch);
}

void ScrollView::removeTouch(Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it == touches_.end())
        return;
    touches_.erase(it);
    touch->release();
}

void ScrollView::registerWithTouchDispatcher() {
    Director::instance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollView::touchBegan(Touch* touch) {
    // A drag that has already moved refuses further fingers, so it cannot turn into a pinch
    // halfway.
    if (!hasVisibleParents() || touches_.size() > 2 || touchMoved_ ||
        !getViewRect().containsPoint(touch->getLocation()))
        return false;
    addTouch(touch);
    if (touches_.size() == 1) {
        // A new finger catches the content: leftover momentum and any animated scroll stop before
        // the drag starts.
        unschedule(eng_schedule_selector(ScrollView::deaccelerateScrolling));
        stopAnimatedScroll();
        touchPoint_ = convertTouchToNodeSpace(touch);
        touchMoved_ = false;
        dragging_ = true;
        scrollDistance_ = Point();
        touchLength_ = 0;
    } else if (touches_.size() == 2) {
        // A second finger turns the drag into a pinch. Its starting length is measured in the
        // container's space, like the lengths compared with it later.
        touchPoint_ = (convertTouchToNodeSpace(touches_[0]) + convertTouchToNodeSpace(touches_[1])) / 2;
        touchLength_ = container_->convertTouchToNodeSpace(touches_[0])
                           .getDistance(container_->convertTouchToNodeSpace(touches_[1]));
        dragging_ = false;
    }
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!isVisible() || !holdsTouch(touch))
        return;
    if (touches_.size() == 1 && dragging_) {
        const Point now = convertTouchToNodeSpace(touch);
        Point step = now - touchPoint_;
        // Steps are taken from the previous position, not from where the drag began, so the
        // clamped distance does not build up.
        touchPoint_ = now;
        touchMoved_ = true;
        // Movement across the allowed direction is dropped here, which keeps it out of the
        // momentum as well.
        if (direction_ == Direction::Vertical || direction_ == Direction::None)
            step.x = 0;
        if (direction_ == Direction::Horizontal || direction_ == Direction::None)
            step.y = 0;
        scrollDistance_ = step;
        setContentOffset(clampToInsets(getContentOffset() + step));
    } else if (touches_.size() == 2 && !dragging_) {
        const float length = container_->convertTouchToNodeSpace(touches_[0])
                                 .getDistance(container_->convertTouchToNodeSpace(touches_[1]));
        // A zero length, from fingers on the same point, would divide by zero or scale to nothing.
        if (touchLength_ > 0 && length > 0)
            setZoomScale(getZoomScale() * length / touchLength_);
        // Measured again because scaling changes the container's units. Fingers 100 apart that
        // spread to 150 at scale 1 give scale 1.5, after which they measure 100 again; keeping 150
        // would distort the next ratio.
        touchLength_ = container_->convertTouchToNodeSpace(touches_[0])
                           .getDistance(container_->convertTouchToNodeSpace(touches_[1]));
    }
}

void ScrollView::touchEnded(Touch* touch) {
    if (!holdsTouch(touch))
        return;
    // Momentum needs a drag that moved; a plain tap starts none. The callback runs on after the
    // flags below are cleared, and would stop itself if dragging_ were still set.
    if (touches_.size() == 1 && touchMoved_)
        schedule(eng_schedule_selector(ScrollView::deaccelerateScrolling));
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
    }
}

void ScrollView::touchCancelled(Touch* touch) {
    if (!holdsTouch(touch))
        return;
    // Saved because the flag is cleared before it is used. A cancelled drag gets no momentum and
    // returns straight to the resting range, animated if bounceable_ is set.
    const bool moved = touchMoved_;
    removeTouch(touch);
    if (touches_.empty()) {
        dragging_ = false;
        touchMoved_ = false;
        if (moved)
            relocateContainer(bounceable_);
    }
}

void ScrollView::deaccelerateScrolling(float) {
    if (dragging_) {
        unschedule(eng_schedule_selector(ScrollView::deaccelerateScrolling));
        return;
    }
    const Point pos = clampToInsets(getContentOffset() + scrollDistance_);
    setContentOffset(pos);
    // The step shrinks by a constant factor per call, so the motion fades out instead of stopping
    // abruptly.
    scrollDistance_ = scrollDistance_ * kDeceleration;

    const Point lo = minContainerOffset(), hi = maxContainerOffset();
    const bool horizontal = direction_ == Direction::Horizontal || direction_ == Direction::Both;
    const bool vertical = direction_ == Direction::Vertical || direction_ == Direction::Both;
    // Only directions that can scroll are tested, so an offset on a locked axis does not end the
    // motion.
    const bool pastX = horizontal && (pos.x < std::min(lo.x, hi.x) || pos.x > std::max(lo.x, hi.x));
    const bool pastY = vertical && (pos.y < std::min(lo.y, hi.y) || pos.y > std::max(lo.y, hi.y));
    const bool slow = std::fabs(scrollDistance_.x) < kMinDecelerationStep &&
                      std::fabs(scrollDistance_.y) < kMinDecelerationStep;
    // Ends when both components are small or the content passes its resting range;
    // relocateContainer then pulls back any overshoot.
    if (slow || pastX || pastY) {
        unschedule(eng_schedule_selector(ScrollView::deaccelerateScrolling));
        relocateContainer(bounceable_);
    }
}

void ScrollView::visit() {
    if (!isVisible())
        return;
    Director* director = Director::instance();
    if (clipping_) {
        const Rect view = getViewRect();
        Rect clip = view;
        // Narrows the clip to what an enclosing clip already allows: a view from 50 to 150 inside
        // one from 0 to 100 draws from 50 to 100.
        if (director->isScissorActive()) {
            const Rect parent = director->getScissorRect();
            if (!intersection(view, parent, clip))
                clip = parent;
        }
        director->pushScissor(clip);
    }
    Layer::visit();
    // Balances the push above, so siblings drawn later get the enclosing clip back.
    if (clipping_)
        director->popScissor();
}

void ScrollView::onExit() {
    // Touches held when the view leaves the stage never end here.
    for (Touch* t : touches_)
        t->release();
    // Emptied after the releases so that the destructor does not release the same touches again.
    touches_.clear();
    dragging_ = false;
    touchMoved_ = false;
    Layer::onExit();
}

} // namespace eng
