#pragma once

#include "eng/base/Ref.h"

namespace eng {

// A boxed float that travels through containers and callbacks.
class Float : public Ref {
public:
    static Float* create(float value);
    float getValue() const { return value_; }

private:
    explicit Float(float value) : value_(value) {}
    float value_;
};

} // namespace eng
