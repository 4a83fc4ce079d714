// The scripted play's extras and option screens, the export of the account, the age check of a
// purchase and the import on a second device's title.
#include "HostRun.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs in a sandbox of its own because the files left behind are read afterwards. The test checks
// the screens in order, then that the secrets are absent from the output, then that they are
// absent from the stored files.
TEST(TransferTrace, TheAccountIsExportedAndImportedWithoutASecretShown) {
    Sandbox box;
    int status = 0;
    const std::string out = runHost(box.writable(), status);
    ASSERT_EQ(status, 0) << out;
    const char* lines[] = {
        "transfer: from home to the extras screen",
        "scene: show kvETCScene",
        "scene: show kvOptionScene",
        "transfer: option screen: game id 1001, version 2.6.1",
        "transfer: music off",
        "stopBackgroundMusic",
        "transfer: music on",
        "playBackgroundMusic sounds/BGM_MAIN_THEME.mp3 loop",
        "transfer: web view of kind 6: https://support.example.invalid/orvanthe/?site=orv01",
        "transfer: web view of kind 7 with the headers Hash, TimeStamp, Uuid",
        "transfer: share sheet: \"Play with me! My game id is 1001.\"",
        "popup: open 25 POPUP_TRANSFER_INFO.ccbi",
        "popup: open 26 POPUP_TRANSFER_SETUP.ccbi",
        "transfer: popup 26: the transfer id shown (8 characters), password keyboard open: yes",
        "transfer: notice shown: yes, password sent: no",
        "transfer: the rest typed (11 characters); notice shown: no; press OK",
        "popup: open 27 POPUP_TRANSFER_ADVICE.ccbi",
        "transfer: password registered; popup 27 shows the transfer id: yes",
        "transfer: popup: This is not available yet.",
        "popup: open 30 POPUP_NONAGE_CHECK.ccbi",
        "popup: open 31 POPUP_NONAGE_INPUT.ccbi",
        "transfer: refused: day box cleared: yes, registration sent: no",
        "transfer: age registered as a minor: yes; popup open: no",
        "transfer: a second device: no account stored",
        "popup: open 22 POPUP_INQUIRY.ccbi",
        "popup: open 28 POPUP_TRANSFER_INPUT.ccbi",
        "transfer: the id typed; password box tapped: keyboard open: yes",
        "popup: open 29 POPUP_TRANSFER_OUTPUT.ccbi",
        "transfer: verified; popup 29: Voz 120",
        "transfer: transferred; the filter signed in: yes; popup: Your account has been moved to this "
        "device.",
        "transfer: the account looked up and logged in: the home screen, game id 1001",
        "host: done",
    };
    // The lines themselves speak of the transfer id and the password only by length or by yes and
    // no, which is what the searches below rely on.
    expectInOrder(out, lines);
    // The stand-in service's values of the transfer, the password typed and the birth date.
    const std::string uuid = Sandbox::readFile(box.writable() + "service_uuid");
    // The values are searched for as plain text anywhere in the output, so a new trace line that
    // prints one of them fails here and names it.
    for (const std::string secret : {"orv-pass-77", "MIGR0001", "token-0001", "source-uuid", "source-xuid",
                                     "2000-02-28", "fixture-device-0001"})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
    // A file of one character or none is skipped: the search text would be empty, and an empty
    // text is found at position 0 of any output.
    if (uuid.size() > 1) {
        // The last character is left off so that a line break ending the file cannot spoil the
        // search. Without such a break the id is looked for one character short, which still finds
        // it.
        EXPECT_EQ(out.find(uuid.substr(0, uuid.size() - 1)), std::string::npos);
    }
    // Nothing the device keeps holds the password, the transfer id, the token or the birth date.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(box.root())) {
        // Directories turn up in the walk too and have no bytes to read.
        if (!entry.is_regular_file())
            continue;
        // The bytes are searched whatever the kind of file, so settings, databases and downloads
        // count alike.
        const std::string bytes = Sandbox::readFile(entry.path().string());
        // Four of the seven values above; the device and source ids are checked against the output
        // only.
        for (const char* secret : {"orv-pass-77", "MIGR0001", "token-0001", "2000-02-28"})
            EXPECT_EQ(bytes.find(secret), std::string::npos) << entry.path() << " holds " << secret;
    }
}

} // namespace
