#include "eng/base/Reset.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/director/Director.h"
#include "eng/director/NotificationCenter.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
std::vector<ResetHook>& hooks() {
    static std::vector<ResetHook> h;
    return h;
}
} // namespace

void addResetHook(ResetHook hook) {
    auto& h = hooks();
    if (std::find(h.begin(), h.end(), hook) == h.end())
        h.push_back(hook);
}

void removeResetHook(ResetHook hook) {
    auto& h = hooks();
    h.erase(std::remove(h.begin(), h.end(), hook), h.end());
}

void resetAll() {
    const std::vector<ResetHook> snapshot = hooks();
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
        (*it)();
    Director::instance()->reset();
    NotificationCenter::instance()->reset();
    AutoreleasePool::current().clear();
}

} // namespace eng
