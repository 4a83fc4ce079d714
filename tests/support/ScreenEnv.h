#pragma once

#include "support/AppHarness.h"
#include "support/PlayerEnv.h"

#include <map>
#include <string>

// A player on the virtual clock of a harness that runs the game's layouts: the game's resources
// (layouts under "data/", the image list) with a fresh copy of the fixture database in the
// writable folder, editable until the game first opens it. The servers start on demand. A popup
// left open is closed at the end.
class ScreenEnv {
public:
    // The virtual clock starts at localNow ("yyyy-mm-dd hh:mm:ss"), or at the real local time when
    // none is given: the stand-in server refuses requests stamped far from its own clock.
    explicit ScreenEnv(const char* localNow = nullptr);
    // The virtual clock as the configuration sets it.
    explicit ScreenEnv(HarnessConfig config);
    ~ScreenEnv();

    // The game's first scene, started as the game starts it, and one frame of it.
    void startFirstScene();
    static int scene();
    // Title and contents of the open popup; none without one.
    static std::string popupTitle(const char* none = "");
    static std::string popupContents(const char* none = "");
    // Presses the open popup's yes (OK) or no button the way a finger does, once its opening has
    // ended (0.3 s on).
    void answerPopup(bool yes);
    static void closePopup();
    // The stand-in server's request log so far.
    std::string serverLog() const;
    // The shipped fixtures with fixed answers by endpoint, copied into the sandbox; "" (the shipped
    // fixtures themselves) when there are none.
    std::string fixturesWith(const std::map<std::string, std::string>& answers) const;
    // The fixture account signed in against the stand-in server started on fixturesDir (anyClock as
    // PlayerEnv::startGameServer takes it): its login and hero record, then its cards unless told
    // not to.
    void signIn(const std::string& fixturesDir = "", bool anyClock = false, bool loadCards = true);

    PlayerEnv env;
    AppHarness harness;
};
