/*
 * Keeps settings in memory: load() returns what the last successful save() stored, initially
 * whatever stored_ holds.
 */
#include "eng/storage/MemorySettingsBackend.h"

namespace eng {

bool MemorySettingsBackend::load(Values& out) {
    out = stored_;
    return true;
}

bool MemorySettingsBackend::save(const Values& values) {
    ++flushes_;
    if (failSaves_)
        return false;
    stored_ = values;
    return true;
}

} // namespace eng
