/*
 * Runs HTTP transfers one after another on a worker thread through libcurl. start queues a
 * transfer and wakes the worker, which performs it and puts the result in a finished list that
 * collect empties on the caller's side. The mutex guards both lists, and the stop flag is also
 * read without it during a transfer. After shutdown, new transfers are dropped without a result.
 */
#include "eng/net/CurlTransport.h"

#include <curl/curl.h>
#include <memory>

namespace eng {

namespace {

void initCurlOnce() {
    // The static initialiser runs once per process, and the constructor calls this before it
    // starts its worker.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<char>*>(user);
    body->insert(body->end(), data, data + size * count);
    // libcurl takes any other count as a write error and ends the transfer. A body can arrive in
    // many pieces, so each is appended.
    return size * count;
}

int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A nonzero return makes libcurl abort, so shutdown need not wait for a slow server to finish.
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

CurlTransport::CurlTransport() {
    initCurlOnce();
    worker_ = std::thread([this] { run(); });
}

CurlTransport::~CurlTransport() {
    shutdown();
}

void CurlTransport::start(HttpTransfer transfer) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_)
            return;
        queue_.push_back(std::move(transfer));
    }
    wake_.notify_one();
}

void CurlTransport::collect(std::vector<HttpResult>& done) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Results are appended; what the caller already has in the list stays.
    for (auto& r : finished_)
        done.push_back(std::move(r));
    finished_.clear();
}

void CurlTransport::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The flag is set under the lock so that the worker cannot miss it between testing its
        // condition and going to sleep.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // The lock is released by now, because the worker needs it to see the flag and leave. A second
    // call, such as the destructor's after an explicit shutdown, finds nothing to join.
    if (worker_.joinable())
        worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.clear();
}

void CurlTransport::run() {
    // One handle for the worker's life: its connection cache keeps the TLS connection to a server
    // open from one transfer to the next.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), &curl_easy_cleanup);
    for (;;) {
        HttpTransfer t;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // The condition covers false wake-ups and transfers queued before the wait began.
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_)
                return;
            t = std::move(queue_.front());
            queue_.pop_front();
        }
        // Done without the lock, so start and collect do not wait for the network.
        HttpResult r = perform(t, handle.get());
        std::lock_guard<std::mutex> lock(mutex_);
        // A transfer that ends after the stop leaves no result.
        if (stopping_)
            return;
        finished_.push_back(std::move(r));
    }
}

HttpResult CurlTransport::perform(const HttpTransfer& t, void* handle) {
    HttpResult r;
    r.ticket = t.ticket;
    // Creating the handle can fail; each transfer then gets an error result instead of going
    // unanswered.
    if (!handle) {
        r.error = "cannot start a transfer";
        return r;
    }
    CURL* h = handle;
    // Every option back to its default; live connections stay in the handle's cache.
    curl_easy_reset(h);
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which does not suit a worker thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    // With no file given, libcurl's default certificate store applies.
    if (!t.caFile.empty())
        curl_easy_setopt(h, CURLOPT_CAINFO, t.caFile.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, t.connectTimeoutSeconds);
    // This limits the whole transfer, connecting included, not a single read.
    curl_easy_setopt(h, CURLOPT_TIMEOUT, t.readTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r.body);
    // Progress reports are off by default, and without them the abort callback would not be
    // called.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &abortWhenStopping);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &stopping_);
    if (t.post) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        // libcurl keeps only the pointer, so the body must live until the transfer ends. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, t.body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& line : t.headers)
        headers = curl_slist_append(headers, line.c_str());
    if (headers)
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(h);
    // The list is needed during the transfer and is freed on success and failure alike.
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        // A partly received body is dropped, so a failed result carries only its error.
        r.body.clear();
        r.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
        return r;
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Completed means that the server answered; a 404 counts too, and the status tells them apart.
    r.completed = true;
    r.status = static_cast<int>(status);
    return r;
}

} // namespace eng
