#include "support/GameDataSandbox.h"

#include "data/kvSqlite3Mgr.h"

#include <eng/storage/FileUtils.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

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

void GameDataSandbox::useGameResources() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    files->addPackageSubfolder("data/");
    files->addSearchPath(writable(), true);
    std::filesystem::copy_file(fixtureDatabase(), writable() + "gamedata.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
}

void GameDataSandbox::alterDatabase(const std::string& sql) {
    kvSqlite3Mgr::DeleteInstance();
    writeFile(cachedDatabase(), readFile(fixtureDatabase()));
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(cachedDatabase().c_str(), &file), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(file, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(file);
}
