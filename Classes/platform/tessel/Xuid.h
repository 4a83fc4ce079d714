#pragma once

#include "eng/base/Ref.h"

#include <string>

namespace tessel {

// The service user id. An engine object, but copied by value into callbacks.
class Xuid : public eng::Ref {
public:
    Xuid() = default;
    Xuid(std::string xuid, std::string xappid);
    Xuid(const Xuid& other);
    Xuid& operator=(const Xuid& other);

    std::string xuid() const { return xuid_; }
    std::string xappid() const { return xappid_; }
    void setXuid(const std::string& v) { xuid_ = v; }
    void setXappid(const std::string& v) { xappid_ = v; }

private:
    std::string xuid_;
    std::string xappid_;
};

} // namespace tessel
