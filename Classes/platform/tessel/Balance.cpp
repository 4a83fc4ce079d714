/*
 * Plain storage of three amounts; the total is taken as given, not summed from the others.
 */
#include "platform/tessel/Balance.h"

namespace tessel {

Balance::Balance(std::int32_t charge, std::int32_t free, std::int32_t total)
    : charge_(charge), free_(free), total_(total) {}

void Balance::copy(const Balance& other) {
    charge_ = other.charge_;
    free_ = other.free_;
    total_ = other.total_;
}

} // namespace tessel
