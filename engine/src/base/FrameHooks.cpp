#include "eng/base/FrameHooks.h"

#include <algorithm>
#include <vector>

namespace eng {

namespace {
std::vector<FrameHook>& hooks() {
    static std::vector<FrameHook> h;
    return h;
}
} // namespace

void addSchedulerStepHook(FrameHook hook) {
    auto& h = hooks();
    if (std::find(h.begin(), h.end(), hook) == h.end())
        h.push_back(hook);
}

void removeSchedulerStepHook(FrameHook hook) {
    auto& h = hooks();
    h.erase(std::remove(h.begin(), h.end(), hook), h.end());
}

void runSchedulerStepHooks() {
    const std::vector<FrameHook> snapshot = hooks(); // a hook may unregister itself
    for (FrameHook hook : snapshot)
        hook();
}

} // namespace eng
