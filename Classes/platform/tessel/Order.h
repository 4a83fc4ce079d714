/*
 * Carries one store order between the queries that produce it and submit, which takes it back. The
 * two identifiers are given at construction and have no setters, while the receipt and signature
 * are added afterwards.
 */
#pragma once

#include <string>

namespace tessel {

// A store order.
class Order {
public:
    Order() = default;
    Order(std::string productIdentifier, std::string purchaseIdentifier);
    Order(const Order&) = default;
    Order& operator=(const Order&) = default;
    virtual ~Order() = default;

    std::string productIdentifier() const { return productIdentifier_; }
    std::string purchaseIdentifier() const { return purchaseIdentifier_; }
    std::string receipt() const { return receipt_; }
    std::string signature() const { return signature_; }

    // Receipt and signature are set separately, so an order can exist with one of them still
    // empty.
    void setReceipt(const std::string& v) { receipt_ = v; }
    void setSignature(const std::string& v) { signature_ = v; }

private:
    std::string productIdentifier_;
    std::string purchaseIdentifier_;
    std::string receipt_;
    std::string signature_;
};

} // namespace tessel
