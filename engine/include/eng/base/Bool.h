#pragma once

#include "eng/base/Ref.h"

namespace eng {

// A boxed bool that travels through containers and callbacks.
class Bool : public Ref {
public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

} // namespace eng
