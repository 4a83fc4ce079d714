#pragma once

#include "platform/tessel/TSCallbacks.h"

#include <utility>

namespace tessel {

// The process-wide callback slots of one listener class. A request stores its callbacks here
// (replacing the previous request's) before it calls Java; the slots are never cleared, so a
// later answer of the same class reaches the latest callbacks.
template <class Tag, class Success> class TSListenerSlots {
public:
    static void store(Success success, FailureCallback failure) {
        successSlot() = std::move(success);
        failureSlot() = std::move(failure);
    }
    // Copies: a callback may start a new request of its own class, which replaces the slot.
    static Success success() { return successSlot(); }
    static FailureCallback failure() { return failureSlot(); }

    static void clear() { store(nullptr, nullptr); }

private:
    static Success& successSlot() {
        static Success s;
        return s;
    }
    static FailureCallback& failureSlot() {
        static FailureCallback f;
        return f;
    }
};

} // namespace tessel
