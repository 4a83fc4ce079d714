#pragma once

#include <string>

class HostInput;

// A start whose configuration answer stops the logo's chain at one of its two gates: the servers
// are down for maintenance (popup 24, its social button opening the social page and the popup
// coming back once that page is closed) or the client is older than the latest version (popup 37,
// whose OK opens the store page). The stand-in game server answers from a copy of the fixtures
// whose configuration calls for the gate; it and the client's deployment are gone at the end.
class StartupGateRoad {
public:
    enum class Gate { Maintenance, ClientUpdate };

    StartupGateRoad(HostInput& input, Gate gate, std::string deviceFolder, std::string deploymentFile);
    // False when the server did not start, the gate's popup did not come or a tap failed.
    bool play();

private:
    bool maintenance();
    bool clientUpdate();

    HostInput& input_;
    Gate gate_;
    std::string folder_;
    std::string deployment_;
};
