#pragma once

#include "data/kvPlatformCalls.h"
#include "support/GameDataSandbox.h"
#include "support/GameServerProcess.h"
#include "support/TestCa.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// The platform side as the tests play it: the stand-in server's signature (SHA-256 hex), a fixed
// device id and model, and a record of every call.
class RecordingPlatform : public kvPlatformCalls::Backend {
public:
    std::string sign(const std::string& text) override;
    std::string uuid() override { return "test-device-0001"; }
    std::string deviceModel() override { return "Desk top"; }
    void zeltInit(const std::vector<std::string>& credentials) override { zeltInits.push_back(credentials); }
    void unlockAchievement(const std::string& name) override { achievements.push_back(name); }
    void partytrackEvent(int event) override { partytrackEvents.push_back(event); }

    std::vector<std::string> signedTexts;
    std::vector<std::vector<std::string>> zeltInits;
    std::vector<std::string> achievements;
    std::vector<int> partytrackEvents;
};

// A client pointed at a fresh stand-in server over TLS: fresh settings, game data, singletons,
// test CA and platform calls.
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

    GameDataSandbox box;
    TestCaFiles ca;
    RecordingPlatform* platform = nullptr;
    std::unique_ptr<GameServerProcess> server;
};
