#pragma once

#include "eng/net/HttpTransport.h"

#include <map>
#include <string>

namespace eng {

// A scripted transport for tests: answers by URL after a number of frames. A transfer started in
// one frame is answered at the earliest in the next one (a frame is seen as the clock moving
// between two collects). URLs without a script fail as a refused connection would.
class FakeHttpTransport : public HttpTransport {
public:
    struct Received {
        std::string url;
        bool post;
        std::string body;
        std::vector<std::string> headers;
    };

    // Answers url with the status and bytes after delayFrames further frames.
    void route(const std::string& url, const std::string& bytes, int status = 200, int delayFrames = 0);
    // The transfer fails with no answer (as a refused connection or a TLS failure).
    void fail(const std::string& url, int delayFrames = 0);
    // The transfer never finishes.
    void neverAnswer(const std::string& url);

    const std::vector<Received>& requests() const { return received_; }
    size_t inFlight() const { return active_.size(); }

    void start(HttpTransfer transfer) override;
    void collect(std::vector<HttpResult>& done) override;
    void shutdown() override;

private:
    enum class Kind { Answer, Fail, Never };
    struct Script {
        Kind kind;
        std::string bytes;
        int status;
        int delayFrames;
    };
    struct Active {
        std::uint64_t ticket;
        Script script;
        std::int64_t lastSeen;
        int framesWaited;
    };
    std::map<std::string, Script> scripts_;
    std::vector<Active> active_;
    std::vector<Received> received_;
};

} // namespace eng
