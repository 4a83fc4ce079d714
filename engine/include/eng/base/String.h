#pragma once

#include "eng/base/Ref.h"

#include <string>

namespace eng {

// A boxed text (UTF-8 bytes) for containers and property lists.
class String : public Ref {
public:
    static String* create(const std::string& value);
    const std::string& getString() const { return value_; }
    const char* getCString() const { return value_.c_str(); }
    size_t length() const { return value_.size(); }

    // Leading-number readings of the text; 0 when it does not start with a number.
    int intValue() const;
    double doubleValue() const;
    // True only for "true" (any letter case) or a non-zero leading integer.
    bool boolValue() const;

private:
    explicit String(std::string value) : value_(std::move(value)) {}
    std::string value_;
};

} // namespace eng
