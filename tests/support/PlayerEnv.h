#pragma once

#include "GameServerProcess.h"
#include "HostActivity.h"
#include "HostTessel.h"
#include "TestCa.h"
#include "support/GameDataSandbox.h"
#include "support/TlsTestServer.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>

// A fresh player: settings, game data, singletons, deployment file, test CA and the desktop
// platform; the servers are started on demand.
class PlayerEnv {
public:
    static constexpr const char* kKey = "player-signing-key-000001";

    PlayerEnv();
    ~PlayerEnv();

    // The stand-in game server, with the client configured against it; fixturesDir replaces the
    // shipped fixtures (GameServerProcess::fixturesWithAnswers) when given. A player on a virtual clock
    // far from the server's own passes anyClock, which turns the server's clock check off.
    GameServerProcess& startGameServer(const std::string& fixturesDir = "", bool anyClock = false);
    // A server of canned answers below "<base>/V".
    TlsTestServer& startCanned();
    void answer(const std::string& path, const std::string& body);
    // Calls of callback_zeltInit so far.
    int zeltInits() const;

    GameDataSandbox box;
    TestCaFiles ca;
    host::HostActivity& activity = host::HostActivity::instance();
    std::unique_ptr<GameServerProcess> server;
    std::unique_ptr<TlsTestServer> canned;

private:
    void pointAt(const std::string& gameBase);
    std::optional<std::string> savedZone_;
};

// Seconds of a local time.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second = 0);
