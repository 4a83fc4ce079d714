#pragma once

#include "HostTessel.h"

#include "support/AppHarness.h"
#include "support/PlayerEnv.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class RecordingAudioBackend;
}

// A device on the virtual clock of a harness that runs the game's layouts, with the fixture
// database in the writable folder (editable before its first use), the service library's stand-in
// and the servers on demand.
class NewDeviceEnv {
public:
    NewDeviceEnv();
    ~NewDeviceEnv();

    // Runs statements on the writable database copy (before the game opens it).
    void editDatabase(const std::string& sql);
    // Writes a story layout of the given steps (1.0 s each) into the writable folder.
    void writeStory(const std::string& file, int steps, float stepLength = 1.0f);
    // Changes to the scene and lets its fade end.
    void goTo(int scene, int parameter);
    static int scene();
    // Title and contents of the open popup ("<none>" without one).
    static std::string popupTitle();
    static std::string popupText();
    static std::string label(const char* key);
    // Presses the open popup's confirm or cancel button.
    void pressYes();
    void pressNo();
    // The stand-in server's request log, and how often it names a path.
    std::string serverLog() const;
    int requestsTo(const std::string& path) const;
    // A fresh account of the stand-in server without a starter (created by the nickname request),
    // stored and logged in.
    void newAccount(const std::string& kakaoId = "device-new-0001");
    // A new account with starter set 3 provided and everything loaded: the first tutorial battle.
    void starterAccount();
    // The fixture account whose tutorial is over, logged in with its hero and cards.
    void veteranAccount();
    static eng::RecordingAudioBackend& audio();
    static float timeScale();

    PlayerEnv env;
    AppHarness harness;
    host::HostTessel& tessel = host::HostTessel::instance();
};
