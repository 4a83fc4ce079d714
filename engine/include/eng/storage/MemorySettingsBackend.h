#pragma once

#include "eng/storage/SettingsBackend.h"

namespace eng {

// Keeps the flushed values in memory and counts the flushes, for tests.
class MemorySettingsBackend : public SettingsBackend {
public:
    MemorySettingsBackend() = default;
    explicit MemorySettingsBackend(Values initial) : stored_(std::move(initial)) {}

    bool load(Values& out) override;
    bool save(const Values& values) override;

    int flushCount() const { return flushes_; }
    // The values as of the last flush.
    const Values& snapshot() const { return stored_; }
    // Makes the next saves fail (a full disk), for tests of the failure path.
    void setFailSaves(bool fail) { failSaves_ = fail; }

private:
    Values stored_;
    int flushes_ = 0;
    bool failSaves_ = false;
};

} // namespace eng
