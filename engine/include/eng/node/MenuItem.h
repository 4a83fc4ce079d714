#pragma once

#include "eng/node/NodeRGBA.h"

namespace eng {

// A pressable entry of a menu. Activation calls the selector on the target with the item as sender;
// a disabled item does nothing. The target is not retained (it usually owns the menu).
class MenuItem : public NodeRGBA {
public:
    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);

    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool isEnabled() const { return enabled_; }
    void setTarget(Ref* target, SEL_MenuHandler selector);
    Ref* getTarget() const { return target_; }
    SEL_MenuHandler getSelector() const { return selector_; }
    // The item's rectangle in its parent's space.
    Rect rect() const { return boundingBox(); }

protected:
    MenuItem();

private:
    Ref* target_ = nullptr;
    SEL_MenuHandler selector_ = nullptr;
    bool selected_ = false;
    bool enabled_ = true;
};

} // namespace eng
