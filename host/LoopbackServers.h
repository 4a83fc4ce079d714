#pragma once

#include "GameServerProcess.h"
#include "TestCa.h"

#include <json/value.h>

#include <string>

// What the roads that start the stand-in servers on loopback share: the throwaway CA, the game
// server's settings and the client's deployment pointed at it, with every secret for the owner alone.

// False when the file is missing or not JSON.
bool readJsonFile(const std::string& path, Json::Value& out);
// Replaces the file by one created for the owner alone before anything is written.
bool writePrivateFile(const std::string& path, const std::string& text);
// The test CA in dir, its private keys for the owner alone; throws as createTestCa does.
TestCaFiles createPrivateTestCa(const std::string& dir);
// The local moment the phone's virtual clock starts at.
inline constexpr const char* kHostClockStart = "2014-03-01 09:00:00";
// The game server on the CA's certificate, signing with the key, answering from the fixtures and
// logging its requests to logFile; it stops itself after a minute. The phone runs on the virtual
// clock while the server keeps its own: no skew check, and the game's stamps (stamina, stage start)
// stand at the phone's start, never ahead of the phone's time.
GameServerConfig loopbackServerConfig(const TestCaFiles& ca, const std::string& signingKey,
                                      const std::string& fixturesDir, const std::string& logFile);
// Writes the deployment, naming serverBase, to file (for the owner alone) and loads it as the
// client's configuration; throws std::runtime_error when it cannot be written or does not load.
void pointDeploymentAt(Json::Value deployment, const std::string& serverBase, const std::string& file);
