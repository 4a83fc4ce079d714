// The scripted play's data update: a start of the signed-in player finds a newer resource version,
// the player agrees, the update screen downloads and installs the listed files, then the title.
#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(UpdateTrace, ANewerVersionIsDownloadedAndInstalledBeforeTheTitle) {
    int status = 0;
    const std::string out = hostPlay(1, status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "update: the game starts again with resource version 2.6.0",
        "scene: show kvSceneLogoScene",
        "startup: version file: 2.6.1 against 2.6.0, gotoUpdate 1",
        "startup: resource update due",
        "scene: show kvUpdateScene",
        "popup: title \"Data update\", contents \"New game data is available.\"",
        "update: tap OK: the update starts",
        "update: file list of version 2.6.1: 2 to download (ATLAS_CM.plist, CARD_RARE_MARKS.plist)",
        "update: update screen: status \"ATLAS_CM.plist\", progress \"50%\", files \"2\", gauge 50%",
        "update: update screen: status \"CARD_RARE_MARKS..\", progress \"100%\", files \"2\", gauge 100%",
        "update: update screen: status \"Update Complete\", progress \"100%\", files \"2\", gauge 100%",
        "scene: fade 0.20 s to kvTitleScene",
        "update: the change to the title with resource version 2.6.1",
        "update: installed ATLAS_CM.plist: checksum as listed",
        "update: installed CARD_RARE_MARKS.plist: checksum as listed",
        // The road goes on with the returning player's title.
        "title: title shown: game id 1001, version 2.6.1, start button enabled",
        "host: done",
    };
    expectInOrder(out, lines);
}

} // namespace
