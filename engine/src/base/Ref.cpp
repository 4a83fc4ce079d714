/*
 * Counts live objects and tells registered hooks about each destruction. Autorelease passes an
 * existing reference to the current pool without adding one.
 */
#include "eng/base/Ref.h"

#include "eng/base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace eng {

namespace {
std::vector<Ref::DestroyHook>& hooks() {
    static std::vector<Ref::DestroyHook> h;
    return h;
}
long g_live = 0;
} // namespace

Ref::Ref() {
    ++g_live;
}

Ref::~Ref() {
    --g_live;
    // The derived parts are already destroyed here, so hooks can use the pointer as an identity
    // but not as the full object.
    for (DestroyHook hook : hooks())
        hook(this);
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().addObject(this);
    return this;
}

void Ref::addDestroyHook(DestroyHook hook) {
    auto& h = hooks();
    if (std::find(h.begin(), h.end(), hook) == h.end())
        h.push_back(hook);
}

void Ref::removeDestroyHook(DestroyHook hook) {
    auto& h = hooks();
    h.erase(std::remove(h.begin(), h.end(), hook), h.end());
}

long Ref::liveCount() {
    return g_live;
}

} // namespace eng
