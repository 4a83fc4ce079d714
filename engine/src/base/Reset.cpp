/*
 * Brings the engine back to its starting state by running reset hooks and then resetting the
 * shared services.
 */
#include "eng/base/Reset.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/base/HookList.h"
#include "eng/director/Director.h"
#include "eng/director/NotificationCenter.h"

#include <vector>

namespace eng {

namespace {
HookList& hooks() {
    static HookList h;
    return h;
}
} // namespace

void addResetHook(ResetHook hook) {
    hooks().add(hook);
}

void removeResetHook(ResetHook hook) {
    hooks().remove(hook);
}

void resetAll() {
    // Walking a local copy lets hooks register or remove others; they run in reverse of its order.
    const std::vector<ResetHook> snapshot = hooks().snapshot();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        (*it)();
    Director::instance()->reset();
    NotificationCenter::instance()->reset();
    // Cleared last to catch what the earlier steps autoreleased.
    AutoreleasePool::current().clear();
}

} // namespace eng
