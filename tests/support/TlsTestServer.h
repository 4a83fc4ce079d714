#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTPS server on 127.0.0.1 (ephemeral port) for tests. It serves canned responses by
// path for GET and POST, one connection at a time on its own thread, and stops by itself after
// a bounded number of connections or when idle for a while.
class TlsTestServer {
public:
    struct Response {
        int status = 200;
        std::string body;
        int delayMs = 0; // wait this long before answering (for time-out and shutdown tests)
    };
    struct Request {
        std::string method, path, body;
        std::vector<std::string> headers; // each line as received, in order
    };

    TlsTestServer(std::string certFile, std::string keyFile);
    ~TlsTestServer();
    TlsTestServer(const TlsTestServer&) = delete;
    TlsTestServer& operator=(const TlsTestServer&) = delete;

    // Paths not set answer 404. Set before or while running.
    void setResponse(const std::string& path, Response response);
    // Binds and starts the thread; false (with nothing running) on failure.
    bool start();
    void stop();

    int port() const { return port_; }
    // "https://localhost:<port>"
    std::string baseUrl() const;
    std::vector<Request> requests() const;
    int handshakeFailures() const { return handshakeFailures_; }

    static constexpr int kMaxConnections = 64;
    static constexpr int kIdleSeconds = 30;

private:
    void run();
    void serve(int fd);

    std::string certFile_, keyFile_;
    void* ctx_ = nullptr; // SSL_CTX
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakeFailures_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Response> responses_;
    std::vector<Request> requests_;
    std::thread thread_;
};
