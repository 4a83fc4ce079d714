#include "platform/tessel/Xuid.h"

#include <utility>

namespace tessel {

Xuid::Xuid(std::string xuid, std::string xappid) : xuid_(std::move(xuid)), xappid_(std::move(xappid)) {}

// A copy is a new object with its own reference count.
Xuid::Xuid(const Xuid& other) : eng::Ref(), xuid_(other.xuid_), xappid_(other.xappid_) {}

Xuid& Xuid::operator=(const Xuid& other) {
    xuid_ = other.xuid_;
    xappid_ = other.xappid_;
    return *this;
}

} // namespace tessel
