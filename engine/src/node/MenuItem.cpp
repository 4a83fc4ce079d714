#include "eng/node/MenuItem.h"

namespace eng {

MenuItem::MenuItem() {
    setAnchorPoint(Point(0.5f, 0.5f));
}

MenuItem* MenuItem::create() {
    return create(nullptr, nullptr);
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItem();
    item->setTarget(target, selector);
    item->autorelease();
    return item;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    target_ = target;
    selector_ = selector;
}

void MenuItem::activate() {
    if (!enabled_ || !target_ || !selector_)
        return;
    // The handler may remove the item (and its menu) from the tree.
    RefPtr<MenuItem> self(this);
    (target_->*selector_)(this);
}

} // namespace eng
