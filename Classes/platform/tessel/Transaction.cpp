/*
 * Fills a transaction from strings taken by value and moved into the members, so temporaries are
 * not copied.
 */
#include "platform/tessel/Transaction.h"

#include <utility>

namespace tessel {

// charge and free share one type, so swapping them at a call still compiles.
Transaction::Transaction(TransactionType type, std::string date, std::string reason, std::int32_t charge,
                         std::int32_t free, double price, std::string chargeExpiredDate,
                         std::string freeExpiredDate, std::string formattedPrice)
    : type_(type), date_(std::move(date)), reason_(std::move(reason)), balanceFree_(free),
      balanceCharge_(charge), price_(price), freeExpiredDate_(std::move(freeExpiredDate)),
      chargeExpiredDate_(std::move(chargeExpiredDate)), formattedPrice_(std::move(formattedPrice)) {}

} // namespace tessel
