/*
 * Builds a product list, moving the given vector in rather than copying it again.
 */
#include "platform/tessel/ProductList.h"

#include <utility>

namespace tessel {

ProductList::ProductList(std::vector<Product> products, int welcome)
    : products_(std::move(products)), welcome_(welcome) {}

} // namespace tessel
