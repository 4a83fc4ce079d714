#include "support/GameDataSandbox.h"

#include "data/kvSqlite3Mgr.h"

#include <eng/storage/FileUtils.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
