#pragma once

#include "HostTessel.h"

#include "support/ScreenEnv.h"

#include <map>
#include <string>
#include <vector>

namespace eng {
class RecordingAudioBackend;
}

// A device on the virtual clock of a harness that runs the game's layouts, with the fixture
// database in the writable folder (editable before its first use), the service library's stand-in
// and the servers on demand. The first scene is left to the test.
class NewDeviceEnv : public ScreenEnv {
public:
    NewDeviceEnv();

    // Runs statements on the writable database copy (before the game opens it).
    void editDatabase(const std::string& sql);
    // Writes a story layout of the given steps (1.0 s each) into the writable folder.
    void writeStory(const std::string& file, int steps, float stepLength = 1.0f);
    // Changes to the scene and lets its fade end.
    void goTo(int scene, int parameter);
    // Title and contents of the open popup ("<none>" without one, apart from an empty text).
    static std::string popupTitle() { return ScreenEnv::popupTitle("<none>"); }
    static std::string popupText() { return popupContents("<none>"); }
    static std::string label(const char* key);
    // Presses the open popup's confirm or cancel button.
    void pressYes();
    void pressNo();
    // How often the stand-in server's request log names a path.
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

    host::HostTessel& tessel = host::HostTessel::instance();
};
