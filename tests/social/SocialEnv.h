#pragma once

#include "data/kvFriendInfoDelegate.h"
#include "support/ScreenEnv.h"

#include <string>
#include <vector>

// A player against a server (started on demand) on the virtual clock of a harness whose first
// scene runs, with the game's layouts, so that popups open.
class SocialEnv : public ScreenEnv {
public:
    // The virtual clock starts at localNow, or at the real time when none is given.
    explicit SocialEnv(const char* localNow = nullptr);
    ~SocialEnv();

    // Full login and hero record of the fixture account against the stand-in server.
    void loginToServer(const std::string& fixturesDir = "");
    // The harness's clock set to a local time.
    static std::time_t local(const char* text);
};

// A friend appended to the friend model, and a helper list of strangers made of bare rows.
void addFriend(const std::string& id, const std::string& lastLogin, short level = 0);
void setStrangers(const std::vector<std::string>& ids);

// A friend-list row as the request hands it over.
FriendInfo friendRow(const std::string& id, const std::string& dateA = "0000-00-00 00:00:00",
                     const std::string& dateB = "0000-00-00 00:00:00");
