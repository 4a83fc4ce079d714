/*
 * Holds charged and free amounts with an expiry date for each, as a plain value. The dates stay as
 * text and are not parsed or checked.
 */
#pragma once

#include <cstdint>
#include <string>

namespace tessel {

// One balance with expiry dates.
class FixedTermBalance {
public:
    FixedTermBalance() = default;
    // The dates come charge first, the reverse of the member order.
    FixedTermBalance(std::int32_t charge, std::int32_t free, std::int32_t totalAmount,
                     std::string chargeExpiredDate, std::string freeExpiredDate);
    // Declaring the copy operations suppresses the implicit moves, so even a std::move of an entry
    // copies its two strings.
    FixedTermBalance(const FixedTermBalance&) = default;
    FixedTermBalance& operator=(const FixedTermBalance&) = default;
    virtual ~FixedTermBalance() = default;

    std::int32_t charge() const { return charge_; }
    std::int32_t free() const { return free_; }
    std::int32_t totalAmount() const { return totalAmount_; }
    std::string chargeExpiredDate() const { return chargeExpiredDate_; }
    std::string freeExpiredDate() const { return freeExpiredDate_; }

private:
    std::int32_t charge_ = 0;
    std::int32_t free_ = 0;
    // Stored as given; nothing here keeps it equal to charge_ plus free_.
    std::int32_t totalAmount_ = 0;
    std::string freeExpiredDate_;
    std::string chargeExpiredDate_;
};

} // namespace tessel
