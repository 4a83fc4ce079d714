#pragma once

#include "support/Sandbox.h"

#include <string>

// A sandbox whose package holds the built fixture "gamedata.sqlite"; the game database singleton
// is dropped before and after, so every test loads its own copy.
class GameDataSandbox : public Sandbox {
public:
    GameDataSandbox();
    ~GameDataSandbox();

    // The fixture database built from the SQL under Resources/db.
    static std::string fixtureDatabase();
    // Where the game keeps its cached copy.
    std::string cachedDatabase() const { return cache() + "DATA/gamedata.sqlite"; }
    // The game's own resources (layouts under "data/", the image list) in the file search, below a
    // fresh copy of the fixture database in the writable folder.
    void useGameResources();
    // Runs SQL on a fresh cached copy of the fixture, before the game database is next used.
    void alterDatabase(const std::string& sql);
    // Runs SQL on a database file; a file that does not open or SQL that fails fails the test.
    static void runSql(const std::string& file, const std::string& sql);
};
