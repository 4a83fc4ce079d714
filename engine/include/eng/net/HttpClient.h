#pragma once

#include "eng/base/Selectors.h"
#include "eng/net/HttpTransport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace eng {

class HttpRequest;
class Ref;

// Asynchronous HTTP. send() hands the request to the transport (by default libcurl on one worker
// thread); answers are delivered on the game thread at the scheduler step of a later frame, in
// the order the transfers finished, never inside send(). The request and its target are kept
// alive until then. TLS peers are always verified.
class HttpClient {
public:
    static HttpClient* getInstance();
    // Shuts the transport down (joining its thread) and drops undelivered answers.
    static void destroyInstance();

    // Replaces the transport; requests in flight on the old one are dropped.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    HttpTransport* getTransport();

    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds) { connectTimeout_ = seconds; }
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds) { readTimeout_ = seconds; }
    int getTimeoutForRead() const { return readTimeout_; }
    // Certificates trusted for TLS (PEM); empty means the system's store.
    void setCaFile(const std::string& path) { caFile_ = path; }
    const std::string& getCaFile() const { return caFile_; }

    size_t pendingCount() const { return pending_.size(); }

    // Delivers finished answers; run by the scheduler step.
    void dispatchResponses();

private:
    HttpClient();
    ~HttpClient();
    void dropPending();

    struct Pending {
        HttpRequest* request; // retained
        Ref* target;          // retained when set
        SEL_HttpResponse selector;
    };
    std::unique_ptr<HttpTransport> transport_;
    std::map<std::uint64_t, Pending> pending_;
    std::uint64_t nextTicket_ = 1;
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    std::string caFile_;
    bool dispatching_ = false;
};

} // namespace eng
