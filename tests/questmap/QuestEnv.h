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
    // Title and contents of the open popup, "" when none.
    std::string popupTitle() const;
    std::string popupContents() const;
    // Presses the open popup's yes or OK button once it has opened (0.3 s on).
    void confirmPopup();
    // Runs SQL on a fresh copy of the fixture database; the game reads it from then on.
    void alter(const std::string& sql);
    // Today's date in device-local time as the schedules write it (yyyymmdd), days away from now.
    static int localDay(int offsetDays);
    // An area event of the kind running from yesterday to tomorrow.
    static void addRunningAreaEvent(int kind, int area);

    PlayerEnv env;
    AppHarness harness;
};
