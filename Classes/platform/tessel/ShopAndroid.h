/*
 * Offers product queries, purchases and restores whose results come back through callbacks, not
 * return values. Callers share one object from getInstance, since the constructor is private. A
 * newer call of the same kind replaces the callbacks of one still waiting.
 */
#pragma once

#include "eng/base/Ref.h"
#include "platform/tessel/Order.h"
#include "platform/tessel/Product.h"
#include "platform/tessel/ProductList.h"
#include "platform/tessel/TSCallbacks.h"

#include <string>

namespace tessel {

// The store half behind the payment facade ("net/zelt/tessel/payment/shop/Shop").
class ShopAndroid : public eng::Ref {
public:
    static ShopAndroid* getInstance();

    virtual void queryProductList(ResultCallback<ProductList> success, FailureCallback failure);
    // Success and successNeedsCaution are separate outcomes, each with its own callback.
    virtual void queryOrder(const Product& product, ResultCallback<Order> success,
                            ResultCallback<Order> successNeedsCaution, FailureCallback failure);
    virtual void queryUnfinishedOrder(ResultCallback<Order> success, FailureCallback failure);
    virtual void submit(const Order& order, SuccessCallback success, FailureCallback failure);
    virtual void restoreOrder(SuccessCallback success, FailureCallback failure);
    // A false result arrives through success, not failure.
    virtual void confirmPurchaseTransaction(ResultCallback<bool> success, FailureCallback failure);
    virtual void queryCountry(ResultCallback<std::string> success, FailureCallback failure);

private:
    ShopAndroid() = default;
};

} // namespace tessel
