/*
 * Sends HTTP requests through a replaceable transport and hands the outcomes back on the scheduler
 * step. send() files the request and its target in pending_ under a fresh ticket and starts a
 * transfer; the step hook later calls dispatchResponses(), which matches finished results by
 * ticket and calls the target's selector. Both objects stay retained from send() until the result
 * is dispatched or the entry is dropped.
 */
#include "eng/net/HttpClient.h"

#include "eng/base/FrameHooks.h"
#include "eng/net/CurlTransport.h"
#include "eng/net/HttpRequest.h"
#include "eng/net/HttpResponse.h"

namespace eng {

namespace {

HttpClient*& instance() {
    static HttpClient* p = nullptr;
    return p;
}

void deliverHook() {
    if (HttpClient* c = instance())
        c->dispatchResponses();
}

} // namespace

HttpClient* HttpClient::getInstance() {
    HttpClient*& p = instance();
    if (!p) {
        p = new HttpClient();
        addSchedulerStepHook(&deliverHook);
    }
    return p;
}

void HttpClient::destroyInstance() {
    HttpClient*& p = instance();
    if (!p)
        return;
    // Unhooked first, so the hook doesn't stay registered once the client is gone.
    removeSchedulerStepHook(&deliverHook);
    delete p;
    p = nullptr;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    if (transport_)
        transport_->shutdown();
    dropPending();
}

void HttpClient::dropPending() {
    // The map is moved out so that code run by a release finds pending_ already empty.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& [ticket, p] : pending) {
        if (p.target)
            p.target->release();
        p.request->release();
    }
}

void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    if (transport_)
        transport_->shutdown();
    dropPending();
    transport_ = std::move(transport);
}

HttpTransport* HttpClient::getTransport() {
    if (!transport_)
        transport_ = std::make_unique<CurlTransport>();
    return transport_.get();
}

void HttpClient::send(HttpRequest* request) {
    if (!request)
        return;
    HttpTransfer t;
    t.ticket = nextTicket_++;
    t.url = request->getUrl();
    t.post = request->getRequestType() == HttpRequest::Type::Post;
    t.body = request->getRequestData();
    t.headers = request->getHeaders();
    t.connectTimeoutSeconds = connectTimeout_;
    t.readTimeoutSeconds = readTimeout_;
    t.caFile = caFile_;
    request->retain();
    Ref* target = request->getTarget();
    if (target)
        target->retain();
    // Filed before start(), so even a result that is ready at once finds its entry.
    pending_[t.ticket] = Pending{request, target, request->getSelector()};
    getTransport()->start(std::move(t));
}

void HttpClient::dispatchResponses() {
    // A handler that steps the scheduler must not start a second pass inside this one.
    if (dispatching_ || !transport_)
        return;
    dispatching_ = true;
    std::vector<HttpResult> done;
    transport_->collect(done);
    for (HttpResult& r : done) {
        auto it = pending_.find(r.ticket);
        if (it == pending_.end())
            continue;
        Pending p = it->second;
        // Erased before the handler runs: one that swaps the transport reaches dropPending(),
        // which would otherwise release these references a second time.
        pending_.erase(it);
        const bool ok = r.completed && r.status >= 200 && r.status < 300;
        std::string error = r.error;
        // A completed 404 without error text gets the error "HTTP status 404".
        if (r.completed && !ok && error.empty())
            error = "HTTP status " + std::to_string(r.status);
        auto* response = new HttpResponse(p.request, ok, r.status, std::move(r.body), std::move(error));
        if (p.target && p.selector)
            (p.target->*p.selector)(this, response);
        // Gives up the creating reference, so a handler that keeps the response must retain it.
        response->release();
        if (p.target)
            p.target->release();
        p.request->release();
    }
    dispatching_ = false;
}

} // namespace eng
