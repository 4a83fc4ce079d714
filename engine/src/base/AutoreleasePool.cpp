/*
 * Holds references to be released later, when a pool is cleared or destroyed. Pools stack up in
 * construction order and the newest one is current.
 */
#include "eng/base/AutoreleasePool.h"

#include "eng/base/Ref.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<AutoreleasePool*>& stack() {
    static std::vector<AutoreleasePool*> s;
    return s;
}
} // namespace

AutoreleasePool::AutoreleasePool() {
    stack().push_back(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    auto& s = stack();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

void AutoreleasePool::addObject(Ref* object) {
    objects_.push_back(object);
}

void AutoreleasePool::clear() {
    // Releasing can run destructors that autorelease more objects; those land in the emptied list
    // and wait for the next clear. An object added twice is released twice.
    std::vector<Ref*> drained;
    drained.swap(objects_);
    for (Ref* r : drained)
        r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

AutoreleasePool& AutoreleasePool::current() {
    auto& s = stack();
    if (s.empty()) {
        // The constructor pushes the new pool onto the stack, which makes the back() below valid.
        static AutoreleasePool* outermost = new AutoreleasePool(); // lives for the process
        (void)outermost;
    }
    return *s.back();
}

} // namespace eng
