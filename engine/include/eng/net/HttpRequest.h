#pragma once

#include "eng/base/Ref.h"
#include "eng/base/Selectors.h"

#include <string>
#include <vector>

namespace eng {

// One request for the HTTP client: URL, method, optional body and headers, a tag for the caller,
// and the target and selector that receive the answer on the game thread.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    // Either create() (autoreleased) or new + release(), as the caller prefers.
    static HttpRequest* create();
    HttpRequest() = default;

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setRequestData(const char* data, size_t length) { data_.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return data_; }
    // Lines of the form "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // The client keeps the target alive from send until the answer is delivered.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector) {
        target_ = target;
        selector_ = selector;
    }
    Ref* getTarget() const { return target_; }
    SEL_HttpResponse getSelector() const { return selector_; }

private:
    std::string url_;
    Type type_ = Type::Get;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    Ref* target_ = nullptr;
    SEL_HttpResponse selector_ = nullptr;
};

} // namespace eng
