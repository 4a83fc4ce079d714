/*
 * Implements a slider that turns a touch position into a value and a value into a thumb position.
 * Touches pass through locationFromTouch and valueForLocation into setValue, which clamps, lays
 * out and sends the change event. needsLayout performs the opposite mapping, so the two formulas
 * must change together. The track, progress and thumb sprites are retained, while the pressed
 * thumb is only borrowed.
 */
#include "cards/kvControlSlider.h"

#include "eng/input/Touch.h"
#include "eng/node/Sprite.h"

#include <algorithm>

kvControlSlider* kvControlSlider::create(eng::Sprite* track, eng::Sprite* progress, eng::Sprite* thumb,
                                         eng::Sprite* pressedThumb) {
    auto* s = new kvControlSlider();
    if (!s->initWithSprites(track, progress, thumb, pressedThumb)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// The null tests matter when initialisation failed before the sprites were stored.
kvControlSlider::~kvControlSlider() {
    for (eng::Sprite* s : {thumb_, progress_, track_}) {
        if (s)
            s->release();
    }
}

bool kvControlSlider::initWithSprites(eng::Sprite* track, eng::Sprite* progress, eng::Sprite* thumb,
                                      eng::Sprite* pressedThumb) {
    if (!eng::Control::init() || !track || !progress || !thumb)
        return false;
    ignoreAnchorPointForPosition(false);
    setTouchEnabled(true);
    // The sprites must be stored before the first setValue, because needsLayout does nothing while
    // one of them is missing.
    setBackgroundSprite(track);
    setProgressSprite(progress);
    setThumbSprite(thumb);

    const eng::Rect box = track->boundingBox().unionWithRect(thumb->boundingBox());
    setContentSize(box.size);
    const eng::Size size = getContentSize();
    track->setAnchorPoint(eng::Point(0.5f, 0.5f));
    track->setPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
    addChild(track);
    // Anchored at its left edge, so the bar grows to the right as needsLayout widens it.
    progress->setAnchorPoint(eng::Point(0.0f, 0.5f));
    progress->setPosition(eng::Point(0.0f, size.height * 0.5f));
    addChild(progress);
    thumb->setPosition(eng::Point(0.0f, size.height * 0.6f));
    addChild(thumb);
    pressedThumb_ = pressedThumb;

    minimum_ = 0.0f;
    maximum_ = 1.0f;
    setValue(0.0f);
    return true;
}

// Retains the new sprite before releasing the old one, in case the old one held the last reference
// to it. Passing null empties the slot.
void kvControlSlider::swap(eng::Sprite*& slot, eng::Sprite* s) {
    if (slot == s)
        return;
    if (s)
        s->retain();
    if (slot)
        slot->release();
    slot = s;
}

void kvControlSlider::setThumbSprite(eng::Sprite* s) {
    swap(thumb_, s);
}
void kvControlSlider::setProgressSprite(eng::Sprite* s) {
    swap(progress_, s);
}
void kvControlSlider::setBackgroundSprite(eng::Sprite* s) {
    swap(track_, s);
}

void kvControlSlider::setValue(float v) {
    setValueWithoutEvent(v);
    sendActionsForControlEvents(kValueChanged);
}

// Clamps to the full range, not to the allowed sub-range, which limits touches only.
void kvControlSlider::setValueWithoutEvent(float v) {
    if (v < minimum_)
        v = minimum_;
    if (v > maximum_)
        v = maximum_;
    value_ = v;
    needsLayout();
}

// Also resets the lower allowed limit, so a narrower one must be set afterwards. The range never
// becomes empty: with a maximum of 1, a minimum of 5 moves the maximum to 6, which keeps the
// division in needsLayout valid.
void kvControlSlider::setMinimumValue(float v) {
    minimum_ = v;
    minimumAllowed_ = v;
    if (minimum_ >= maximum_)
        maximum_ = minimum_ + 1.0f;
    setValue(value_);
}

void kvControlSlider::setMaximumValue(float v) {
    maximum_ = v;
    maximumAllowed_ = v;
    if (maximum_ <= minimum_)
        minimum_ = maximum_ - 1.0f;
    // Clamps the current value to the new range, and sends a change event even if the value stays
    // the same.
    setValue(value_);
}

void kvControlSlider::addTargetWithActionForControlEventsEnded(eng::Ref* target, eng::SEL_Control handler) {
    endTarget_ = target;
    endHandler_ = handler;
}

void kvControlSlider::setEnabled(bool enabled) {
    eng::Control::setEnabled(enabled);
}

// The thumb travels the track width less its own width. With a track of 200, a thumb of 40 and a
// range of 0 to 1, the value 0.5 gives 0.5 * 160 + 20 = 100, which is also the width of the
// progress bar.
void kvControlSlider::needsLayout() {
    if (!thumb_ || !progress_ || !track_)
        return;
    const float start = thumb_->getContentSize().width * 0.5f;
    const float width = track_->getContentSize().width - thumb_->getContentSize().width;
    const float x = (value_ - minimum_) / (maximum_ - minimum_) * width + start;
    thumb_->setPosition(eng::Point(x, thumb_->getPositionY()));
    eng::Rect rect = progress_->getTextureRect();
    rect.size.width = x;
    progress_->setTextureRect(rect);
}

float kvControlSlider::valueForLocation(const eng::Point& point) const {
    const float start = thumb_->getContentSize().width * 0.5f;
    const float width = track_->getContentSize().width - thumb_->getContentSize().width;
    double ratio = 0.0;
    // A track no wider than the thumb has no usable width: every touch gives the minimum.
    if (width > 0.0f) {
        // Removing the grab offset stops the thumb from jumping: grabbed at 105 while standing at
        // 100, it still yields x = 100 and, in the same example, the value 0.5.
        const float x = point.x - thumbOffset_;
        ratio = (static_cast<double>(x) - start) / width;
        ratio = std::min(std::max(ratio, 0.0), 1.0);
    }
    float v = minimum_ + (maximum_ - minimum_) * static_cast<float>(ratio);
    if (v > maximumAllowed_)
        v = maximumAllowed_;
    if (v < minimumAllowed_)
        v = minimumAllowed_;
    return v;
}

eng::Point kvControlSlider::locationFromTouch(eng::Touch* touch) const {
    eng::Point p = convertTouchToNodeSpace(touch);
    // A finger beyond either end of the track counts as being at that end.
    p.x = std::min(std::max(p.x, 0.0f), track_->getContentSize().width);
    return p;
}

bool kvControlSlider::isTouchInside(eng::Touch* touch) {
    return eng::Control::isTouchInside(touch);
}

// Besides testing the point, this records the grab offset that valueForLocation subtracts; a miss
// resets it to 0.
bool kvControlSlider::isTouchIndideThumb(const eng::Point& point) {
    const eng::Size size = thumb_->getContentSize();
    const float ax = thumb_->getAnchorPoint().x;
    const eng::Point origin = thumb_->getPosition() - eng::Point(ax * size.width, ax * size.height);
    const eng::Rect rect(origin, eng::Size(size.width, size.height * 2.0f));
    const bool inside = rect.containsPoint(point);
    thumbOffset_ = inside ? point.x - thumb_->getPositionX() : 0.0f;
    return inside;
}

void kvControlSlider::beginDrag(const eng::Point& p) {
    setSelected(true);
    if (pressedThumb_)
        pressedThumb_->setVisible(true);
    else
        thumb_->setColor(eng::Color3B(kGrey, kGrey, kGrey));
    setValue(valueForLocation(p));
}

bool kvControlSlider::touchBegan(eng::Touch* touch) {
    const eng::Point p = locationFromTouch(touch);
    // Tested first because it sets the offset for the drag. After a miss the offset is 0, so a
    // touch on the track brings the thumb to the finger.
    if (isTouchIndideThumb(p)) {
        beginDrag(p);
        return true;
    }
    if (!isTouchInside(touch) || !isEnabled() || !hasVisibleParents())
        return false;
    beginDrag(p);
    return true;
}

void kvControlSlider::touchMoved(eng::Touch* touch) {
    setValue(valueForLocation(locationFromTouch(touch)));
}

void kvControlSlider::touchEnded(eng::Touch* touch) {
    const eng::Point p = locationFromTouch(touch);
    if (isSelected()) {
        // The final value is stored before the end callback runs, so the handler can read it with
        // getValue.
        setValue(valueForLocation(p));
        if (endTarget_ && endHandler_)
            (endTarget_->*endHandler_)(this, kValueChanged);
    }
    if (pressedThumb_)
        pressedThumb_->setVisible(false);
    else
        thumb_->setColor(eng::Color3B(255, 255, 255));
    // Cleared last, since the check above relies on the flag set by beginDrag.
    setSelected(false);
}
