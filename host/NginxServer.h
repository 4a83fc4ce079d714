#pragma once

#include <string>
#include <sys/types.h>

// A content server for tests: nginx serving a folder over HTTPS on 127.0.0.1, with everything it
// writes (configuration, pid, logs, temp folders) inside its own temporary folder. The port is
// chosen once, by binding a free one first, and kept across restarts.
class NginxServer {
public:
    struct Options {
        std::string certFile, keyFile;
        // Bytes sent at full speed before the rate limit applies; 0 with rate 0: no limit.
        size_t rateAfter = 0;
        size_t ratePerSecond = 0;
        // A library preloaded into nginx (LD_PRELOAD), for tests of the server itself.
        std::string preload = {};
    };

    // Serves docRoot (created when missing); throws std::runtime_error when nginx does not start.
    NginxServer(const std::string& docRoot, Options options);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    // "https://127.0.0.1:<port>/"
    std::string base() const;
    int port() const { return port_; }
    const std::string& docRoot() const { return docRoot_; }

    void start();
    // A clean stop (SIGTERM, then waited for); true when nginx ended by itself, false when it had to be
    // killed (or was not running).
    bool stop();
    // Kills nginx at once, dropping the connections it serves.
    void kill();
    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

private:
    void writeConfig() const;
    bool waitListening(int timeoutMs) const;
    bool portClashed() const;

    std::string docRoot_;
    Options options_;
    std::string dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};
