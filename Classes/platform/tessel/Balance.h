#pragma once

#include <cstdint>

namespace tessel {

// Premium-currency amounts. The service passes 64-bit longs; only their low 32 bits are kept.
class Balance {
public:
    Balance() = default;
    Balance(std::int32_t charge, std::int32_t free, std::int32_t total);
    Balance(const Balance&) = default;
    Balance& operator=(const Balance&) = default;
    virtual ~Balance() = default;

    void copy(const Balance& other);

    std::int32_t charge() const { return charge_; }
    std::int32_t free() const { return free_; }
    std::int32_t total() const { return total_; }

private:
    std::int32_t charge_ = 0;
    std::int32_t free_ = 0;
    std::int32_t total_ = 0;
};

} // namespace tessel
