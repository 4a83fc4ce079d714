#pragma once

#include <string>
#include <sys/types.h>

// Runs the stand-in game server (tools/gameserver) as a child process for a test: started on an
// ephemeral loopback port, stopped (standard input closed, then SIGTERM) when the object goes.
struct GameServerConfig {
    std::string certFile;
    std::string keyFile;
    std::string signingKey;
    std::string fixturesDir = ORV_SOURCE_DIR "/tools/gameserver/fixtures";
    std::string cdnAddress;        // "CDN_ADDRESS" of the configuration answer, when not empty
    std::string tsType;            // "TS_Type" of the configuration answer, when not empty
    long maxClockSkewSeconds = -1; // the server's default (300 s) when negative
    int lifetimeSeconds = 300;     // a bound in case a test never stops it
};

class GameServerProcess {
public:
    // Throws std::runtime_error when the server does not start and report its port.
    explicit GameServerProcess(const GameServerConfig& config);
    ~GameServerProcess();
    GameServerProcess(const GameServerProcess&) = delete;
    GameServerProcess& operator=(const GameServerProcess&) = delete;

    unsigned short port() const { return port_; }
    // "https://127.0.0.1:<port>/Vostrel", the game-server base.
    std::string gameBase() const;
    // "https://127.0.0.1:<port>", the purchase base ("/Purchase_aos.php" is below it).
    std::string purchaseBase() const;
    // Waits for the exit; returns the exit status (or -1).
    int stop();
    bool running() const { return pid_ > 0; }

    static std::string binaryPath();

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    unsigned short port_ = 0;
};
