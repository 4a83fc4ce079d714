#pragma once

#include "platform/tessel/Product.h"

#include <vector>

namespace tessel {

// The store's products in the service's order, with its welcome flag.
class ProductList {
public:
    ProductList() = default;
    ProductList(std::vector<Product> products, int welcome);
    ProductList(const ProductList&) = default;
    ProductList& operator=(const ProductList&) = default;
    virtual ~ProductList() = default;

    std::vector<Product> products() const { return products_; }
    int welcome() const { return welcome_; }
    void setWelcome(int v) { welcome_ = v; }

private:
    std::vector<Product> products_;
    int welcome_ = 0;
};

} // namespace tessel
