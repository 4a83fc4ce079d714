#pragma once

#include "data/kvSqlite3Mgr.h"

#include "eng/storage/Settings.h"

#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"

// The harness with the game's resources: the package is the source tree's Resources/ (layouts
// under its "data/"), the built fixture database sits in the sandbox's writable folder.
struct FrameworkFixture {
    explicit FrameworkFixture(HarnessConfig config = {}) : harness(config) { sandbox.useGameResources(); }
    // The switches and keys a test wrote (sound off, say) are not the next test's.
    ~FrameworkFixture() {
        kvSqlite3Mgr::DeleteInstance();
        eng::Settings::resetInstance();
    }

    AppHarness harness;
    GameDataSandbox sandbox;
};
