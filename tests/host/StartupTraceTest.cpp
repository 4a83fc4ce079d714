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

// Two starts whose configuration answer stops the chain before the version file: the maintenance
// popup with its social page, and the client update popup with the store page.
TEST(StartupTrace, AConfigurationThatCallsForAGateStopsTheStartOnItsPopup) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "gate: a start while the servers are down for maintenance",
        "startup: maintenance",
        "popup: open 24 POPUP_MAINTENANCE_OK.ccbi",
        "gate: popup 24: \"Maintenance\": \"The servers are down for maintenance until 15:00.\"; scene 0",
        "popup: open 20 POPUP_WEB_VIEW.ccbi",
        "gate: web view of kind 10: https://social.example.invalid/orvanthe_game",
        "popup: open 24 POPUP_MAINTENANCE_OK.ccbi",
        "gate: popup 24 again: \"The servers are down for maintenance until 15:00.\"",
        "gate: a start with version 2.7.0 out and this client at 2.6.0",
        "startup: client update due",
        "popup: open 37 POPUP_CLIENT_UPDATE.ccbi",
        "gate: popup 37 shown; latest version 2.7.0, scene 0",
        "gate: opened market://details?id=jp.zelt.orvanthe; popup 37 still shown: yes",
        "host: done",
    };
    expectInOrder(out, lines);
    // Neither start reads the version file or leaves the logo.
    const size_t from = out.find("gate: a start while");
    ASSERT_NE(from, std::string::npos);
    const std::string gates = out.substr(from, out.find("host: done") - from);
    EXPECT_EQ(gates.find("version file"), std::string::npos) << gates;
    for (size_t at = gates.find("scene: show "); at != std::string::npos;
         at = gates.find("scene: show ", at + 1))
        EXPECT_EQ(gates.compare(at, 29, "scene: show kvSceneLogoScene\n"), 0) << gates.substr(at, 60);
}

} // namespace
