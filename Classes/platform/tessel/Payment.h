/*
 * Declares the interface through which the game reaches accounts, balances, the shop and account
 * migration. Callers take the shared instance from getInstance and pass callbacks; simple state
 * such as appId or isAuthorized is returned directly. A platform subclass implements the pure
 * virtual methods, and the others have a default answer in the base. The one piece of state kept
 * here is the product cache, which a subclass fills through cacheProducts and queryOrder reads
 * when it is given an identifier.
 */
#pragma once

#include "eng/base/Ref.h"
#include "platform/tessel/AgeVerification.h"
#include "platform/tessel/Balance.h"
#include "platform/tessel/BalanceList.h"
#include "platform/tessel/MigrationCodeVerifyResult.h"
#include "platform/tessel/MigrationVerifyResult.h"
#include "platform/tessel/Order.h"
#include "platform/tessel/Product.h"
#include "platform/tessel/ProductList.h"
#include "platform/tessel/TSCallbacks.h"
#include "platform/tessel/TransactionHistory.h"
#include "platform/tessel/Xuid.h"

#include <map>
#include <string>
#include <vector>

namespace tessel {

// The version of the payment half of the library.
std::string version();

// The game's entry to the payment and account half of the service library. Every asynchronous
// operation answers later through exactly one of its callbacks.
class Payment : public eng::Ref {
public:
    // Creates the instance on first use and returns the same pointer until destroyInstance. The
    // pointer is not retained for the caller, and creation takes no lock.
    static Payment* getInstance();
    // Drops the instance and its product cache; the next getInstance makes a new one (tests).
    static void destroyInstance();

    virtual std::string appId() = 0;
    virtual void authorize(const std::string& text, SuccessCallback success, FailureCallback failure) = 0;
    // Here kind comes after the callbacks, unlike the type and kind arguments of the other
    // queries.
    virtual void queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) = 0;
    virtual void registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) = 0;
    virtual void verifyAge(ResultCallback<AgeVerification> success, FailureCallback failure) = 0;
    virtual void registerAge(const std::string& text, bool flag, SuccessCallback success,
                             FailureCallback failure) = 0;
    virtual void liftLimit(SuccessCallback success, FailureCallback failure) = 0;
    virtual bool isAuthorized() = 0;
    virtual std::string uuid() = 0;
    virtual void resetAuthorization() = 0;
    virtual void queryBalance(int type, ResultCallback<Balance> success, FailureCallback failure) = 0;
    // The form without a type; the Android class forwards it with type -1.
    virtual void queryBalance(ResultCallback<Balance> success, FailureCallback failure) = 0;
    virtual void queryBalanceList(int type, int a, int b, ResultCallback<BalanceList> success,
                                  FailureCallback failure) = 0;
    virtual void queryBalanceList(int a, int b, ResultCallback<BalanceList> success,
                                  FailureCallback failure) = 0;
    virtual void queryTransactionHistory(int offset, int limit, ResultCallback<TransactionHistory> success,
                                         FailureCallback failure) = 0;
    // Must have succeeded at least once before queryOrder can find a product by identifier.
    virtual void queryProductList(ResultCallback<ProductList> success, FailureCallback failure) = 0;
    // By identifier: looked up in the product cache; an unknown one fails at once (17213).
    virtual void queryOrder(const std::string& productIdentifier, ResultCallback<Order> success,
                            ResultCallback<Order> successNeedsCaution, FailureCallback failure);
    // Takes the product as given and does not look it up in the cache. Exactly which success
    // callback answers is decided by the platform side.
    virtual void queryOrder(const Product& product, ResultCallback<Order> success,
                            ResultCallback<Order> successNeedsCaution, FailureCallback failure) = 0;
    virtual void queryUnfinishedOrder(ResultCallback<Order> success, FailureCallback failure) = 0;
    virtual void submit(const Order& order, SuccessCallback success, FailureCallback failure) = 0;
    virtual void restoreOrder(SuccessCallback success, FailureCallback failure) = 0;
    virtual void confirmPurchaseTransaction(ResultCallback<bool> success, FailureCallback failure) = 0;
    // out is left as it was when the call cannot be made.
    virtual void sign(const std::string& in, std::string& out) = 0;
    virtual void requestMigrationCode(int kind, ResultCallback<std::string> success,
                                      FailureCallback failure) = 0;
    virtual void registerMigrationPassword(const std::string& password, SuccessCallback success,
                                           FailureCallback failure) = 0;
    virtual void verifyMigrationCode(const std::string& a, const std::string& b,
                                     ResultCallback<MigrationCodeVerifyResult> success,
                                     FailureCallback failure) = 0;
    // The base returns an empty list, so a caller cannot tell from it whether the platform lacks
    // the feature or has no accounts.
    virtual std::vector<std::string> getGoogleAccountNames();
    // Without an override this fails at once with code 0, as does verifyMigrationUserAccount.
    virtual void registerMigrationUserAccount(const std::string& a, const std::string& b,
                                              SuccessCallback success, FailureCallback failure);
    virtual void verifyMigrationUserAccount(const std::string& a, const std::string& b,
                                            ResultCallback<MigrationVerifyResult> success,
                                            FailureCallback failure);
    // Accepts the answer of either migration check, because MigrationCodeVerifyResult derives from
    // MigrationVerifyResult.
    virtual void requestMigration(const MigrationVerifyResult& result, SuccessCallback success,
                                  FailureCallback failure) = 0;
    virtual void queryCountry(ResultCallback<std::string> success, FailureCallback failure) = 0;
    // The base answers false, and PaymentAndroid does not override it.
    virtual bool isDeviceChanged();
    // Fails with code 0 in the base; PaymentAndroid inherits that answer.
    virtual void updateUserToken(SuccessCallback success, FailureCallback failure);

    // Filled by every successful product list, never emptied.
    const std::map<std::string, Product>& productCache() const { return productCache_; }

    static constexpr int kInvalidProductCode = 17213;

protected:
    Payment() = default;
    // Merges a list into the cache by identifier. If the cache holds A and B and the new list
    // holds B and C, the result is A as it was, the new B, and C.
    void cacheProducts(const ProductList& list);

private:
    // Keyed by Product::identifier(), so two products with the same identifier share one entry and
    // the later one wins.
    std::map<std::string, Product> productCache_;
};

} // namespace tessel
