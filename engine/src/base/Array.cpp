/*
 * An ordered list of reference-counted objects that retains on insertion and releases on removal,
 * one reference per slot. A new array belongs to the current autorelease pool, so whoever keeps it
 * beyond the pool's next clear must retain it.
 */
#include "eng/base/Array.h"

#include <algorithm>

namespace eng {

Array* Array::create() {
    auto* a = new Array();
    a->autorelease();
    return a;
}

Array* Array::createWithCapacity(unsigned int capacity) {
    Array* a = create();
    a->items_.reserve(capacity);
    return a;
}

Array::~Array() {
    removeAllObjects();
}

void Array::addObject(Ref* object) {
    if (!object)
        return;
    object->retain();
    items_.push_back(object);
}

// An index at or past the end appends instead of failing. Null is ignored, so no slot holds null.
void Array::insertObject(Ref* object, unsigned int index) {
    if (!object)
        return;
    object->retain();
    if (index >= items_.size())
        items_.push_back(object);
    else
        items_.insert(items_.begin() + index, object);
}

// Removes the first match only; an object added twice keeps its other slot and that slot's
// reference.
void Array::removeObject(Ref* object) {
    const unsigned int i = indexOfObject(object);
    if (i != npos)
        removeObjectAtIndex(i);
}

void Array::removeObjectAtIndex(unsigned int index) {
    if (index >= items_.size())
        return;
    Ref* object = items_[index];
    items_.erase(items_.begin() + index);
    object->release(); // last: its destructor may touch this array
}

void Array::removeAllObjects() {
    // The slots are emptied before any release, so a destructor that reaches back finds an empty
    // array and cannot disturb the loop.
    std::vector<Ref*> old;
    old.swap(items_);
    for (Ref* object : old)
        object->release();
}

Ref* Array::objectAtIndex(unsigned int index) const {
    return index < items_.size() ? items_[index] : nullptr;
}

Ref* Array::lastObject() const {
    return items_.empty() ? nullptr : items_.back();
}

unsigned int Array::indexOfObject(const Ref* object) const {
    auto it = std::find(items_.begin(), items_.end(), object);
    return it == items_.end() ? npos : static_cast<unsigned int>(it - items_.begin());
}

} // namespace eng
