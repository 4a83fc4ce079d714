#pragma once

#include "GameServerProcess.h"
#include "HostActivity.h"
#include "HostTessel.h"
#include "TestCa.h"
#include "support/GameDataSandbox.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// A client pointed at a fresh stand-in server over TLS: fresh settings, game data, singletons,
// test CA, and the desktop platform (whose "sign" is the stand-in server's SHA-256 hex).
class NetClientEnv {
public:
    static constexpr const char* kKey = "netclient-signing-key-0001";

    NetClientEnv();
    ~NetClientEnv();

    // Starts the server (with whole answers by path, and optionally another certificate) and
    // points the client's bases at it.
    GameServerProcess& startServer(const std::map<std::string, std::string>& answers = {},
                                   const std::string& certFile = "");
    // Sets the starting bases and rebuilds the player state from the settings.
    void pointAt(const std::string& gameBase, const std::string& purchaseBase);
    // The configuration check of a fresh start and the configuration step (chooses the key).
    void configure();
    std::string serverLog() const;
    // A deployment file naming the base and credential sets whose second values are kKey, loaded.
    static void writeDeployment(const std::string& file, const std::string& gameBase);

    GameDataSandbox box;
    TestCaFiles ca;
    host::HostActivity& activity = host::HostActivity::instance();
    host::HostTessel& tessel = host::HostTessel::instance();
    std::unique_ptr<GameServerProcess> server;
};
