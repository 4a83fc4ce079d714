#pragma once

#include <vector>

namespace eng {

// A set of plain functions run at some engine step, in the order they were added. A hook is held
// once however often it is added.
class HookList {
public:
    using Hook = void (*)();

    void add(Hook hook);
    void remove(Hook hook);
    // A copy to run from: a hook may add or remove hooks while it runs.
    std::vector<Hook> snapshot() const { return hooks_; }

private:
    std::vector<Hook> hooks_;
};

} // namespace eng
