#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// What the client asks a transport to fetch.
struct HttpTransfer {
    std::uint64_t ticket = 0;
    std::string url;
    bool post = false;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutSeconds = 30;
    long readTimeoutSeconds = 60;
    std::string caFile; // empty: the system's trust store
};

struct HttpResult {
    std::uint64_t ticket = 0;
    bool completed = false; // false: no answer (refused, timed out, TLS failure...)
    int status = 0;
    std::vector<char> body;
    std::string error;
};

// Moves bytes for the HTTP client. start() is called on the game thread and never reports at once;
// collect() is called on the game thread once per frame and hands over the finished transfers in
// the order they finished.
class HttpTransport {
public:
    virtual ~HttpTransport();
    virtual void start(HttpTransfer transfer) = 0;
    virtual void collect(std::vector<HttpResult>& done) = 0;
    // Stops all work (joining any thread); unfinished transfers are dropped.
    virtual void shutdown() = 0;
};

} // namespace eng
