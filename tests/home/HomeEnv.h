#pragma once

#include "support/ScreenEnv.h"

#include <map>
#include <string>

class kvCommonPopupLayer;
class kvHomeLayer;
class kvMenuBarLayer;

// A player logged in to the stand-in server (with fixed answers by endpoint when given) on the
// harness's virtual clock, 1 March 2014 09:00 in Tokyo, the day the fixture's notice, banner and
// events are for.
class HomeEnv : public ScreenEnv {
public:
    // On the given clock, the game's first scene started.
    explicit HomeEnv(HarnessConfig config = {});

    void login(const std::map<std::string, std::string>& answers = {});
    // Changes to the scene (forced) and lets its fade end.
    void goTo(int scene);
    // Into the home screen, up to the end of its entry timeline.
    void enterHome();
    kvHomeLayer* home() const;
    kvMenuBarLayer* bar() const;
    kvCommonPopupLayer* popup() const;
    // Taps the open popup's yes/OK or no button and lets it close.
    void tapYes();
    void tapNo();
    // Steps until a popup is open (at most seconds); false when none opened.
    bool waitForPopup(double seconds = 2.0);
};
