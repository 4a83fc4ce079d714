#pragma once

#include <functional>
#include <memory>
#include <string>

class GameServerProcess;
class NginxServer;

// The start of every run as a player sees it: before the game boots, a content server serving
// "version.json" and the stand-in game server (whose configuration names that content server)
// on loopback with a throwaway CA; after the boot, the logo's start-up chain on the fresh settings
// store up to its routing. Ports stay out of the trace; every credential file goes at the end.
class StartupRoad {
public:
    StartupRoad(std::string deviceFolder, std::string deploymentFile, std::string fixturesFolder);
    ~StartupRoad();
    StartupRoad(const StartupRoad&) = delete;
    StartupRoad& operator=(const StartupRoad&) = delete;

    // Before the boot; false (after logging why) when a server did not start.
    bool prepare();
    // After the boot: the frames until the chain has routed or stopped on a popup; false when it
    // did neither within its time. Then the road that goes on from there while both servers still
    // answer (false fails the play); then the servers are stopped and the shipped deployment
    // restored.
    bool play(const std::function<bool()>& thenWhileServing = {});

private:
    void finish();

    std::string device_;
    std::string deployment_;
    std::string fixtures_;
    std::string folder_;
    std::unique_ptr<NginxServer> content_;
    std::unique_ptr<GameServerProcess> server_;
};
