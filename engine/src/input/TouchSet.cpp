/*
 * Keeps touches in insertion order without duplicates, holding one reference to each from
 * addObject until removal or destruction.
 */
#include "eng/input/TouchSet.h"

#include "eng/input/Touch.h"

#include <algorithm>

namespace eng {

TouchSet* TouchSet::create() {
    auto* s = new TouchSet();
    s->autorelease();
    return s;
}

TouchSet::~TouchSet() {
    removeAllObjects();
}

void TouchSet::addObject(Touch* touch) {
    if (!touch || containsObject(touch))
        return;
    touch->retain();
    touches_.push_back(touch);
}

void TouchSet::removeObject(Touch* touch) {
    auto it = std::find(touches_.begin(), touches_.end(), touch);
    if (it == touches_.end())
        return;
    touches_.erase(it);
    touch->release();
}

void TouchSet::removeAllObjects() {
    std::vector<Touch*> old;
    // The list is emptied before anything is released, so a release that leads back here finds no
    // touches.
    old.swap(touches_);
    for (Touch* t : old)
        t->release();
}

bool TouchSet::containsObject(const Touch* touch) const {
    return std::find(touches_.begin(), touches_.end(), touch) != touches_.end();
}

// The copy is a new autoreleased set that shares the same Touch objects.
TouchSet* TouchSet::copy() const {
    TouchSet* s = create();
    for (Touch* t : touches_)
        s->addObject(t);
    return s;
}

} // namespace eng
