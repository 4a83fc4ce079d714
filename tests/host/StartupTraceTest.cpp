// The scripted play starts on the logo on a fresh settings store and routes a new device to the
// tutorial story, against the stand-in game server and a loopback content server.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

TEST(StartupTrace, LogoChainRoutesANewDeviceToTheTutorialStory) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "startup: game server and content server started on loopback",
        "scene: show kvSceneLogoScene",
        "[   2.017] startup: timeline \"LOGO\" ended",
        "startup: overlay \"Connecting to the server...\", touch off",
        "[   2.117] startup: version file: 2.6.0 against 2.6.0, gotoUpdate 0",
        "startup: no account on this device: the tutorial story 1",
        "scene: change to 46, fade 0.2 s, touch off",
        "startup: configuration request as the server received it: POST /account/version_check_new.php "
        "ClientOS=2 AppVersion=2.6.0 WorkType=ORIGIN",
        "scene: show kvTutorialScene",
        "server: game server started on loopback",
        "host: done",
    };
    expectInOrder(out, lines);
    EXPECT_EQ(out.find("127.0.0.1"), std::string::npos);
}

} // namespace
