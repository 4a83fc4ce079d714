#pragma once

#include <string>

class HostInput;

// A start of the signed-in player that finds a newer resource version on the content server:
// the logo's checks route to the data update, the player agrees to it, the update screen fetches
// the file list and downloads and installs each file, then the title opens. What the update
// screen shows (progress, file names, the end) is printed on the virtual clock.
class UpdateRoad {
public:
    // The resource version the content server offers.
    static constexpr const char* kVersion = "2.6.1";

    explicit UpdateRoad(HostInput& input) : input_(input) {}
    // The content server's "version.json" naming kVersion and the update's folder with its
    // "file_list.json" and files (copied from the resource folder `data`).
    static bool publish(const std::string& docRoot, const std::string& data);
    // Needs the game server and the content server of the login road; false when the update did
    // not end on the title.
    bool play();

private:
    HostInput& input_;
};
