#pragma once

#include "eng/base/Ref.h"

#include <string>
#include <vector>

namespace eng {

class HttpRequest;

// The answer handed to a request's callback. It counts as succeeded only when the transfer
// completed with a 2xx status; the status and body are given in every case the server answered.
class HttpResponse : public Ref {
public:
    HttpResponse(HttpRequest* request, bool succeed, int code, std::vector<char> data, std::string error);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeed_; }
    // 0 when no answer arrived.
    int getResponseCode() const { return code_; }
    std::vector<char>* getResponseData() { return &data_; }
    const std::vector<char>& responseData() const { return data_; }
    // Empty on success.
    const char* getErrorBuffer() const { return error_.c_str(); }

private:
    HttpRequest* request_;
    bool succeed_;
    int code_;
    std::vector<char> data_;
    std::string error_;
};

} // namespace eng
