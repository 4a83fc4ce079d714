#pragma once

#include "eng/base/Ref.h"

namespace eng {

// A boxed int that travels through containers and callbacks.
class Integer : public Ref {
public:
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

} // namespace eng
