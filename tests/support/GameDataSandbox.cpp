#include "support/GameDataSandbox.h"

#include "data/kvSqlite3Mgr.h"

#include <eng/storage/FileUtils.h>

GameDataSandbox::GameDataSandbox() {
    kvSqlite3Mgr::DeleteInstance();
    eng::FileUtils::resetInstance();
    installFileUtils();
    eng::FileUtils::getInstance()->setPackageRoot(std::string(ORV_BINARY_DIR) + "/Resources/");
}

GameDataSandbox::~GameDataSandbox() {
    kvSqlite3Mgr::DeleteInstance();
    eng::FileUtils::resetInstance();
}

std::string GameDataSandbox::fixtureDatabase() {
    return std::string(ORV_BINARY_DIR) + "/Resources/gamedata.sqlite";
}
