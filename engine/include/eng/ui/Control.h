#pragma once

#include "eng/node/LayerRGBA.h"

#include <vector>

namespace eng {

class Touch;

// Base of the interactive controls (slider, edit box): targets and actions per event bit, the enabled,
// selected and highlighted states, and a one-by-one touch registration at priority −128 that swallows.
// Targets are not retained (they usually own the control).
class Control : public LayerRGBA {
public:
    enum EventType : unsigned int {
        kTouchDown = 1u << 0,
        kTouchDragInside = 1u << 1,
        kTouchDragOutside = 1u << 2,
        kTouchDragEnter = 1u << 3,
        kTouchDragExit = 1u << 4,
        kTouchUpInside = 1u << 5,
        kTouchUpOutside = 1u << 6,
        kTouchCancel = 1u << 7,
        kValueChanged = 1u << 8,
    };
    enum State : unsigned int { kNormal = 1, kHighlighted = 2, kDisabled = 4, kSelected = 8 };
    static constexpr int kDefaultTouchPriority = -128;

    static Control* create();

    void addTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int events);
    void removeTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int events);
    // Calls every action registered for each event bit set, in registration order; an action may add or
    // remove actions or remove the control.
    virtual void sendActionsForControlEvents(unsigned int events);

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() const { return highlighted_; }
    unsigned int getState() const;
    // The touch lies inside the control's bounding box (in its parent's space).
    virtual bool isTouchInside(Touch* touch);
    // The touch in the control's own space.
    Point getTouchLocation(Touch* touch) const;
    // Lays out the control's parts after a state change; nothing in the base.
    virtual void needsLayout() {}
    // The control and every ancestor are visible.
    bool hasVisibleParents() const;

    void registerWithTouchDispatcher() override;

protected:
    Control();
    bool init() override;

private:
    struct Binding {
        Ref* target;
        SEL_Control action;
        unsigned int events;
    };

    std::vector<Binding> bindings_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace eng
