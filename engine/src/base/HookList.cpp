/*
 * Stores each hook at most once, in order of first addition; removing an unknown hook changes
 * nothing.
 */
#include "eng/base/HookList.h"

#include <algorithm>

namespace eng {

void HookList::add(Hook hook) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end())
        hooks_.push_back(hook);
}

void HookList::remove(Hook hook) {
    hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

} // namespace eng
