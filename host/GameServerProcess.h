#pragma once

#include <map>
#include <string>
#include <sys/types.h>

// Runs the stand-in game server (tools/gameserver) as a child process: started on an
// ephemeral loopback port, stopped (standard input closed, then SIGTERM) when the object goes.
// The signing key reaches it through an inherited pipe, never its command line or a file.
struct GameServerConfig {
    std::string certFile;
    std::string keyFile;
    std::string signingKey;
    std::string fixturesDir = ORV_SOURCE_DIR "/tools/gameserver/fixtures";
    std::string cdnAddress;        // "CDN_ADDRESS" of the configuration answer, when not empty
    std::string tsType;            // "TS_Type" of the configuration answer, when not empty
    long maxClockSkewSeconds = -1; // the server's default (300 s) when negative
    int lifetimeSeconds = 300;     // a bound in case a test never stops it
    std::string logFile;           // the request log goes here instead of stderr, when set
    bool quiet = false;            // no request log at all (for benchmarks)
    int purchaseAnswerDelayMs = 0; // the purchase route answers this long after its decision
    std::string serviceTime; // "YYYY-MM-DD HH:MM:SS": the game's stamps stand still there (empty: real time)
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

    // Copies the shipped fixtures into dir and adds whole answers by endpoint path, e.g.
    // {"/card/premiumsummon.php", R"({"ServerResult": "4", "ResponseData": ""})"}; returns dir.
    static std::string fixturesWithAnswers(const std::string& dir,
                                           const std::map<std::string, std::string>& answers);

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    unsigned short port_ = 0;
};
