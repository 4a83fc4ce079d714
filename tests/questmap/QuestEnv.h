#pragma once

#include "support/AppHarness.h"
#include "support/PlayerEnv.h"

#include <string>

class kvMoveAreaLayer;

// A logged-in player with its cards on the quest map, on the virtual clock, against the stand-in
// game server (started with the given fixtures folder, or the shipped fixtures).
class QuestEnv {
public:
    QuestEnv();
    ~QuestEnv();

    void enterMap(const std::string& fixturesDir = "");
    kvMoveAreaLayer* layer() const;
    int scene() const;
    // Title of the open popup, "" when none.
    std::string popupTitle() const;

    PlayerEnv env;
    AppHarness harness;
};
