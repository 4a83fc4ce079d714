/*
 * Owns the single Payment instance and supplies the behaviour a platform class inherits when it
 * does not override a method. Orders by identifier are resolved here through the product cache and
 * then passed to the platform's overload.
 */
#include "platform/tessel/Payment.h"

#include "platform/tessel/PaymentAndroid.h"

namespace tessel {

namespace {
Payment* g_instance = nullptr;

// Drops the success callback's path entirely: failure, if set, is called with code 0 before the
// method returns.
void unimplemented(const FailureCallback& failure) {
    if (failure)
        failure(0, "Unimplemented method, triggering failure");
}
} // namespace

std::string version() {
    return "1.2.7";
}

Payment* Payment::getInstance() {
    if (!g_instance)
        g_instance = new PaymentAndroid();
    return g_instance;
}

void Payment::destroyInstance() {
    if (g_instance)
        g_instance->release();
    g_instance = nullptr;
}

void Payment::queryOrder(const std::string& productIdentifier, ResultCallback<Order> success,
                         ResultCallback<Order> successNeedsCaution, FailureCallback failure) {
    auto it = productCache_.find(productIdentifier);
    if (it == productCache_.end()) {
        if (failure)
            failure(kInvalidProductCode, "ProductIdentifier is invalid");
        return;
    }
    // Works on a copy, so a later product list that replaces the cache entry cannot change the
    // product being ordered.
    const Product product = it->second;
    queryOrder(product, success, successNeedsCaution, failure);
}

std::vector<std::string> Payment::getGoogleAccountNames() {
    return {};
}

void Payment::registerMigrationUserAccount(const std::string&, const std::string&, SuccessCallback,
                                           FailureCallback failure) {
    unimplemented(failure);
}

void Payment::verifyMigrationUserAccount(const std::string&, const std::string&,
                                         ResultCallback<MigrationVerifyResult>, FailureCallback failure) {
    unimplemented(failure);
}

bool Payment::isDeviceChanged() {
    return false;
}

void Payment::updateUserToken(SuccessCallback, FailureCallback failure) {
    unimplemented(failure);
}

void Payment::cacheProducts(const ProductList& list) {
    // insert_or_assign replaces a product already cached, and unlike operator[] it does not need
    // Product's private default constructor.
    for (const Product& p : list.products())
        productCache_.insert_or_assign(p.identifier(), p);
}

} // namespace tessel
