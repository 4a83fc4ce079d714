#pragma once

#include <cstdint>
#include <string>

namespace tessel {

// Carried as the service gives it.
using TransactionType = int;

// One premium-currency movement.
class Transaction {
public:
    Transaction() = default;
    // Charge comes before free, and the charge date before the free date: the reverse of the
    // member order.
    Transaction(TransactionType type, std::string date, std::string reason, std::int32_t charge,
                std::int32_t free, double price, std::string chargeExpiredDate, std::string freeExpiredDate,
                std::string formattedPrice);
    Transaction(const Transaction&) = default;
    Transaction& operator=(const Transaction&) = default;
    virtual ~Transaction() = default;

    TransactionType type() const { return type_; }
    std::string date() const { return date_; }
    std::string reason() const { return reason_; }
    std::int32_t balanceFree() const { return balanceFree_; }
    std::int32_t balanceCharge() const { return balanceCharge_; }
    double price() const { return price_; }
    std::string freeExpiredDate() const { return freeExpiredDate_; }
    std::string chargeExpiredDate() const { return chargeExpiredDate_; }
    std::string formattedPrice() const { return formattedPrice_; }

private:
    TransactionType type_ = 0;
    std::string date_;
    std::string reason_;
    std::int32_t balanceFree_ = 0;
    std::int32_t balanceCharge_ = 0;
    double price_ = 0;
    std::string freeExpiredDate_;
    std::string chargeExpiredDate_;
    std::string formattedPrice_;
};

} // namespace tessel
