#pragma once

#include "eng/net/HttpTransport.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace eng {

// Transfers on one worker thread with libcurl, one at a time in the order started. TLS peers and
// host names are always verified; only http and https are spoken.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    ~CurlTransport() override;

    void start(HttpTransfer transfer) override;
    void collect(std::vector<HttpResult>& done) override;
    // Aborts the running transfer, joins the worker and drops what is queued or finished.
    void shutdown() override;

private:
    void run();
    // handle: the worker's libcurl easy handle.
    HttpResult perform(const HttpTransfer& t, void* handle);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpTransfer> queue_;
    std::vector<HttpResult> finished_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;
};

} // namespace eng
