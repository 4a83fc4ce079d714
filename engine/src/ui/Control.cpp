/*
 * Base for touchable widgets: it keeps the enabled, selected and highlighted flags and a table of
 * target and action pairs with event masks. State setters finish with needsLayout so that the look
 * follows the flags. sendActionsForControlEvents walks the mask bit by bit and calls the bindings
 * that are still live at that moment.
 */
#include "eng/ui/Control.h"

#include "eng/director/Director.h"
#include "eng/input/Touch.h"
#include "eng/input/TouchDispatcher.h"

namespace eng {

Control::Control() = default;

Control* Control::create() {
    auto* c = new Control();
    c->init();
    c->autorelease();
    return c;
}

bool Control::init() {
    LayerRGBA::init();
    // Placed by its anchor like a sprite, and sized by the concrete control.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Size());
    // Registration reads the priority, so mode and priority are set before touches are enabled.
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

void Control::registerWithTouchDispatcher() {
    Director::instance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int events) {
    if (!action || events == 0)
        return;
    // A pair has one binding whose mask grows: adding 0x1 and then 0x4 leaves 0x5, and adding the
    // same event twice still gives one call.
    for (auto& b : bindings_) {
        if (b.target == target && b.action == action) {
            b.events |= events;
            return;
        }
    }
    bindings_.push_back({target, action, events});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_Control action, unsigned int events) {
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        // A null target or action matches every one.
        const bool match = (!target || it->target == target) && (!action || it->action == action);
        // Clears just the given events. A mask of 0x5 less 0x1 stays as 0x4; at zero the binding
        // is erased.
        if (match)
            it->events &= ~events;
        it = it->events == 0 ? bindings_.erase(it) : it + 1;
    }
}

void Control::sendActionsForControlEvents(unsigned int events) {
    // Keeps the control alive if an action drops the last outside reference.
    RefPtr<Control> self(this);
    // Events of 0x5 send 1 and then 4. The zero test ends the loop when the top bit is shifted
    // out. Bindings added by an action miss the current bit but can receive later ones.
    for (unsigned int bit = 1; bit != 0 && bit <= events; bit <<= 1) {
        if (!(events & bit))
            continue;
        // A snapshot, re-checked before each call, so that removals inside an action take effect.
        const std::vector<Binding> snapshot = bindings_;
        for (const Binding& b : snapshot) {
            bool live = false;
            for (const Binding& now : bindings_)
                live = live || (now.target == b.target && now.action == b.action && (now.events & bit));
            if (live && b.target)
                (b.target->*b.action)(this, bit);
        }
    }
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    selected_ = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    needsLayout();
}

unsigned int Control::getState() const {
    // Disabled hides the other flags, which keep their values and show again once enabled.
    if (!enabled_)
        return kDisabled;
    unsigned int state = kNormal;
    if (highlighted_)
        state |= kHighlighted;
    if (selected_)
        state |= kSelected;
    return state;
}

bool Control::isTouchInside(Touch* touch) {
    Node* parent = getParent();
    // boundingBox is in the parent's space, so the touch is converted there; without a parent its
    // location is used directly.
    const Point p = parent ? parent->convertTouchToNodeSpace(touch) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

Point Control::getTouchLocation(Touch* touch) const {
    return convertTouchToNodeSpace(touch);
}

bool Control::hasVisibleParents() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

} // namespace eng
