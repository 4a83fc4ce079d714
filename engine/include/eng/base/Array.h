#pragma once

#include "eng/base/Ref.h"

#include <climits>
#include <vector>

namespace eng {

// An ordered list of retained objects. Insertion order is kept and removal keeps the order of the
// rest. Null elements are refused.
class Array : public Ref {
public:
    static constexpr unsigned int npos = UINT_MAX;

    static Array* create();
    static Array* createWithCapacity(unsigned int capacity);
    ~Array() override;

    void addObject(Ref* object);
    // Inserts before the element at index; an index past the end appends.
    void insertObject(Ref* object, unsigned int index);
    // Removes the first occurrence, if any.
    void removeObject(Ref* object);
    void removeObjectAtIndex(unsigned int index);
    void removeAllObjects();

    // Null when the index is out of range or the array is empty.
    Ref* objectAtIndex(unsigned int index) const;
    Ref* lastObject() const;
    unsigned int count() const { return static_cast<unsigned int>(items_.size()); }
    unsigned int capacity() const { return static_cast<unsigned int>(items_.capacity()); }
    // npos when absent.
    unsigned int indexOfObject(const Ref* object) const;
    bool containsObject(const Ref* object) const { return indexOfObject(object) != npos; }

    using const_iterator = std::vector<Ref*>::const_iterator;
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    Array() = default;
    std::vector<Ref*> items_;
};

} // namespace eng
