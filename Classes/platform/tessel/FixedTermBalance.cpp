/*
 * Fills one balance entry; members are initialised in declaration order, so the free date is set
 * before the charge date although it is passed after it.
 */
#include "platform/tessel/FixedTermBalance.h"

#include <utility>

namespace tessel {

FixedTermBalance::FixedTermBalance(std::int32_t charge, std::int32_t free, std::int32_t totalAmount,
                                   std::string chargeExpiredDate, std::string freeExpiredDate)
    : charge_(charge), free_(free), totalAmount_(totalAmount), freeExpiredDate_(std::move(freeExpiredDate)),
      chargeExpiredDate_(std::move(chargeExpiredDate)) {}

} // namespace tessel
