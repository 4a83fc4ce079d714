#pragma once

#include "support/ScreenEnv.h"

#include <string>

class kvMoveAreaLayer;

// A logged-in player with its cards on the quest map, on the virtual clock, against the stand-in
// game server (started with the given fixtures folder, or the shipped fixtures).
class QuestEnv : public ScreenEnv {
public:
    QuestEnv();
    ~QuestEnv();

    void enterMap(const std::string& fixturesDir = "");
    kvMoveAreaLayer* layer() const;
    // Runs SQL on a fresh copy of the fixture database; the game reads it from then on.
    void alter(const std::string& sql);
    // Today's date in device-local time as the schedules write it (yyyymmdd), days away from now.
    static int localDay(int offsetDays);
    // An area event of the kind running from yesterday to tomorrow.
    static void addRunningAreaEvent(int kind, int area);
};
