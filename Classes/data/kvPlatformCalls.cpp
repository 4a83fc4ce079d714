/*
 * Forwards static calls to one backend shared by the whole process, testing for its presence on
 * each call.
 */
#include "data/kvPlatformCalls.h"

namespace {

// A function-local static is built on first use, so even a call made during another file's static
// initialization finds it ready.
std::unique_ptr<kvPlatformCalls::Backend>& slot() {
    static std::unique_ptr<kvPlatformCalls::Backend> backend;
    return backend;
}

} // namespace

void kvPlatformCalls::setBackend(std::unique_ptr<Backend> backend) {
    // Destroys the previous backend, so pointers obtained earlier from backend() become invalid.
    // Passing null removes the backend.
    slot() = std::move(backend);
}

kvPlatformCalls::Backend* kvPlatformCalls::backend() {
    return slot().get();
}

std::string kvPlatformCalls::sign(const std::string& text) {
    return slot() ? slot()->sign(text) : std::string();
}

std::string kvPlatformCalls::uuid() {
    return slot() ? slot()->uuid() : std::string();
}

std::string kvPlatformCalls::deviceModel() {
    return slot() ? slot()->deviceModel() : std::string();
}

void kvPlatformCalls::zeltInit(const std::vector<std::string>& credentials) {
    if (slot())
        slot()->zeltInit(credentials);
}

void kvPlatformCalls::unlockAchievement(const std::string& name) {
    if (slot())
        slot()->unlockAchievement(name);
}

void kvPlatformCalls::partytrackEvent(int event) {
    if (slot())
        slot()->partytrackEvent(event);
}
