#pragma once

#include "eng/base/Ref.h"

namespace eng {

// A boxed double that travels through containers and callbacks.
class Double : public Ref {
public:
    static Double* create(double value);
    double getValue() const { return value_; }

private:
    explicit Double(double value) : value_(value) {}
    double value_;
};

} // namespace eng
