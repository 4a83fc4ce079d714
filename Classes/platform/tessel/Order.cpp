/*
 * Builds an order from its two identifiers; receipt and signature start empty.
 */
#include "platform/tessel/Order.h"

#include <utility>

namespace tessel {

Order::Order(std::string productIdentifier, std::string purchaseIdentifier)
    : productIdentifier_(std::move(productIdentifier)), purchaseIdentifier_(std::move(purchaseIdentifier)) {}

} // namespace tessel
