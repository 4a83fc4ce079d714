/*
 * Keeps one process-wide record of posted notification names, in order, and writes each one to the
 * log.
 */
#include "eng/director/NotificationCenter.h"

#include "eng/base/Log.h"

namespace eng {

NotificationCenter* NotificationCenter::instance() {
    static NotificationCenter center;
    return &center;
}

void NotificationCenter::postNotification(const std::string& name, Ref*) {
    posted_.push_back(name);
    Log::emit("notify", name);
}

} // namespace eng
