/*
 * Declares a slider control whose touch handlers and setters share one value and one layout step.
 * The full range bounds every value that is set, while the allowed limits bound only values that
 * come from touches.
 */
#pragma once

#include "eng/ui/Control.h"

namespace eng {
class Sprite;
}

// The header's slider: a track, a progress bar up to the thumb and the thumb; drags stay inside an
// allowed sub-range, the thumb keeps the offset at which it was grabbed, the value can be set
// without an event, and the end of a drag has its own callback.
class kvControlSlider : public eng::Control {
public:
    // Returns an autoreleased slider, or null if the track, progress or thumb sprite is missing;
    // the pressed thumb may be null.
    static kvControlSlider* create(eng::Sprite* track, eng::Sprite* progress, eng::Sprite* thumb,
                                   eng::Sprite* pressedThumb);
    ~kvControlSlider() override;

    virtual float getValue() const { return value_; }
    virtual void setValue(float v);
    virtual float getMinimumValue() const { return minimum_; }
    virtual void setMinimumValue(float v);
    virtual float getMaximumValue() const { return maximum_; }
    virtual void setMaximumValue(float v);
    // Not a pure query: it also updates the grab offset.
    virtual bool isTouchIndideThumb(const eng::Point& point);
    virtual float getMinimumAllowedValue() const { return minimumAllowed_; }
    // Only stores the limit; the current value stays as it is until the next touch.
    virtual void setMinimumAllowedValue(float v) { minimumAllowed_ = v; }
    virtual float getMaximumAllowedValue() const { return maximumAllowed_; }
    virtual void setMaximumAllowedValue(float v) { maximumAllowed_ = v; }
    virtual eng::Sprite* getThumbSprite() const { return thumb_; }
    virtual void setThumbSprite(eng::Sprite* s);
    virtual eng::Sprite* getProgressSprite() const { return progress_; }
    virtual void setProgressSprite(eng::Sprite* s);
    virtual eng::Sprite* getBackgroundSprite() const { return track_; }
    virtual void setBackgroundSprite(eng::Sprite* s);
    virtual bool initWithSprites(eng::Sprite* track, eng::Sprite* progress, eng::Sprite* thumb,
                                 eng::Sprite* pressedThumb);

    void setValueWithoutEvent(float v);
    // Keeps a single target, so a second call replaces the first. The target isn't retained and
    // must outlive its use here.
    void addTargetWithActionForControlEventsEnded(eng::Ref* target, eng::SEL_Control handler);

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;
    void touchEnded(eng::Touch* touch) override;
    // A cancelled drag ends like a normal one, including the end callback.
    void touchCancelled(eng::Touch* touch) override { touchEnded(touch); }
    void setEnabled(bool enabled) override;
    void needsLayout() override;
    bool isTouchInside(eng::Touch* touch) override;

    float valueForLocation(const eng::Point& point) const;
    eng::Point locationFromTouch(eng::Touch* touch) const;
    float getThumbOffset() const { return thumbOffset_; }
    eng::Sprite* getPressedThumbSprite() const { return pressedThumb_; }

    // Tints the normal thumb during a drag when there is no pressed thumb sprite.
    static constexpr unsigned char kGrey = 166;

private:
    void beginDrag(const eng::Point& p);
    static void swap(eng::Sprite*& slot, eng::Sprite* s);

    float value_ = 0.0f;
    float minimum_ = 0.0f;
    float maximum_ = 1.0f;
    float minimumAllowed_ = 0.0f;
    float maximumAllowed_ = 1.0f;
    eng::Sprite* thumb_ = nullptr;
    eng::Sprite* progress_ = nullptr;
    eng::Sprite* track_ = nullptr;
    eng::Sprite* pressedThumb_ = nullptr; // not retained
    // Horizontal distance from the thumb's position to the point where it was grabbed.
    float thumbOffset_ = 0.0f;
    eng::Ref* endTarget_ = nullptr;
    eng::SEL_Control endHandler_ = nullptr;
};
