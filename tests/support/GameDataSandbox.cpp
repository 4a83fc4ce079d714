/*
 * Gives each test its own file lookup and game database by dropping both singletons at the start
 * and the end. SQL changes made through alterDatabase() go to a copy in the cache, so the built
 * fixture keeps its contents for the next test.
 */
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
    // Dropped before the file is replaced, so that the next use opens the altered copy.
    kvSqlite3Mgr::DeleteInstance();
    writeFile(cachedDatabase(), readFile(fixtureDatabase()));
    runSql(cachedDatabase(), sql);
}

void GameDataSandbox::runSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open(file.c_str(), &db);
    char* error = nullptr;
    const int rc = opened == SQLITE_OK ? sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) : opened;
    // Copied into a string now, because the text from sqlite3_errmsg belongs to the handle closed
    // below.
    const std::string message = error ? error : sqlite3_errmsg(db);
    sqlite3_free(error);
    // A failed open usually leaves a handle to close as well. The assertions come last because a
    // failing one returns at once and would skip this.
    sqlite3_close(db);
    ASSERT_EQ(opened, SQLITE_OK) << file << ": " << message;
    ASSERT_EQ(rc, SQLITE_OK) << message;
}
