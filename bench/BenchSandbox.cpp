/*
 * Points the engine's file paths at a fresh temporary folder and closes the game database before
 * that folder goes.
 */
#include "BenchSandbox.h"

#include "data/kvSqlite3Mgr.h"

#include <eng/storage/FileUtils.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

std::string BenchSandbox::builtResources() {
    // Two parents up from the program: /b/bench/x gives /b/Resources/.
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "Resources").string() + "/";
}

BenchSandbox::BenchSandbox(Resources resources) {
    char pattern[] = "/tmp/orv-bench-XXXXXX";
    // mkdtemp fills the pattern in place; if it fails, the shared /tmp is the root, which the
    // destructor must not delete.
    root_ = ::mkdtemp(pattern) ? pattern : "/tmp";
    auto* fu = eng::FileUtils::getInstance();
    fu->setWritablePath(root_ + "/");
    fu->setCachePath(root_ + "/");
    if (resources == Resources::Game) {
        fu->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        fu->addPackageSubfolder("data/");
        fu->addSearchPath(root_ + "/", true);
        std::error_code ec;
        // With the error code a failed copy does not throw.
        fs::copy_file(builtResources() + "gamedata.sqlite", root_ + "/gamedata.sqlite", ec);
    } else {
        fu->setPackageRoot(builtResources());
    }
    kvSqlite3Mgr::DeleteInstance();
}

BenchSandbox::~BenchSandbox() {
    kvSqlite3Mgr::DeleteInstance();
    std::error_code ec;
    if (root_ != "/tmp")
        fs::remove_all(root_, ec);
}
