/*
 * Holds the outcome of one request and retains that request for its own lifetime, so a kept
 * response can still refer to it.
 */
#include "eng/net/HttpResponse.h"

#include "eng/net/HttpRequest.h"

namespace eng {

HttpResponse::HttpResponse(HttpRequest* request, bool succeed, int code, std::vector<char> data,
                           std::string error)
    : request_(request), succeed_(succeed), code_(code), data_(std::move(data)), error_(std::move(error)) {
    if (request_)
        request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_)
        request_->release();
}

} // namespace eng
