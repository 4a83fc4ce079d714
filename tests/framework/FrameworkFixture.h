#pragma once

#include "data/kvSqlite3Mgr.h"

#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include "support/AppHarness.h"
#include "support/Sandbox.h"

#include <filesystem>

// The harness with the game's resources: the package is the source tree's Resources/ (layouts
// under its "data/"), the built fixture database sits in the sandbox's writable folder.
struct FrameworkFixture {
    explicit FrameworkFixture(HarnessConfig config = {}) : harness(config) {
        kvSqlite3Mgr::DeleteInstance();
        eng::FileUtils::resetInstance();
        sandbox.installFileUtils();
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        std::filesystem::copy_file(std::string(ORV_BINARY_DIR) + "/Resources/gamedata.sqlite",
                                   sandbox.writable() + "gamedata.sqlite");
    }
    // The switches and keys a test wrote (sound off, say) are not the next test's.
    ~FrameworkFixture() {
        kvSqlite3Mgr::DeleteInstance();
        eng::Settings::resetInstance();
    }

    AppHarness harness;
    Sandbox sandbox;
};
