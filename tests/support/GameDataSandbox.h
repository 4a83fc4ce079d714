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
    // Runs SQL on a fresh cached copy of the fixture, before the game database is next used.
    void alterDatabase(const std::string& sql);
};
