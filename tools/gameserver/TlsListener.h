#pragma once

#include "GameServerRouter.h"

#include <functional>
#include <memory>
#include <string>

namespace gamesrv {

// A small HTTPS listener on 127.0.0.1 (never any other address) that hands every request to one
// handler. One thread; requests are answered one at a time per connection, in arrival order.
class TlsListener {
public:
    struct Options {
        std::string certFile;
        std::string keyFile;
        unsigned short port = 0; // 0: an ephemeral port
        int lifetimeSeconds = 0; // 0: until stopped
        bool watchStdin = true;  // stop when standard input reaches its end
        std::size_t maxBodyBytes = 64 * 1024;
    };

    TlsListener(Options options, std::function<HttpResponse(const HttpRequest&)> handler);
    ~TlsListener();

    // Loads the certificate, binds and listens; returns the bound port. Throws on failure.
    unsigned short open();
    // Serves until SIGTERM/SIGINT, the end of standard input, the lifetime, or stop().
    void run();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace gamesrv
