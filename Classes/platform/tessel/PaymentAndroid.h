/*
 * Declares the Android implementation of Payment, which Payment::getInstance creates and hands out
 * as the base type. It keeps no data of its own: the product cache is in the base, and requests go
 * to the Java Payment object, the deposit book or the shop. Methods it does not override, such as
 * isDeviceChanged and updateUserToken, keep the base's default answers.
 */
#pragma once

#include "platform/tessel/Payment.h"

namespace tessel {

// The payment facade over the library's Java side ("net/zelt/tessel/payment/Payment").
class PaymentAndroid : public Payment {
public:
    std::string appId() override;
    void authorize(const std::string& text, SuccessCallback success, FailureCallback failure) override;
    void queryXuid(ResultCallback<Xuid> success, FailureCallback failure, int kind) override;
    void registerXuid(const Xuid& xuid, SuccessCallback success, FailureCallback failure) override;
    void verifyAge(ResultCallback<AgeVerification> success, FailureCallback failure) override;
    void registerAge(const std::string& text, bool flag, SuccessCallback success,
                     FailureCallback failure) override;
    void liftLimit(SuccessCallback success, FailureCallback failure) override;
    bool isAuthorized() override;
    std::string uuid() override;
    void resetAuthorization() override;
    void queryBalance(int type, ResultCallback<Balance> success, FailureCallback failure) override;
    // Forwards to the overload above with type -1.
    void queryBalance(ResultCallback<Balance> success, FailureCallback failure) override;
    void queryBalanceList(int type, int a, int b, ResultCallback<BalanceList> success,
                          FailureCallback failure) override;
    void queryBalanceList(int a, int b, ResultCallback<BalanceList> success,
                          FailureCallback failure) override;
    void queryTransactionHistory(int offset, int limit, ResultCallback<TransactionHistory> success,
                                 FailureCallback failure) override;
    // Also fills the base's product cache on success, before the caller's callback runs.
    void queryProductList(ResultCallback<ProductList> success, FailureCallback failure) override;
    using Payment::queryOrder;
    // An override hides base overloads of the same name, so the using line above is needed for
    // calls by identifier through a PaymentAndroid.
    void queryOrder(const Product& product, ResultCallback<Order> success,
                    ResultCallback<Order> successNeedsCaution, FailureCallback failure) override;
    void queryUnfinishedOrder(ResultCallback<Order> success, FailureCallback failure) override;
    void submit(const Order& order, SuccessCallback success, FailureCallback failure) override;
    void restoreOrder(SuccessCallback success, FailureCallback failure) override;
    void confirmPurchaseTransaction(ResultCallback<bool> success, FailureCallback failure) override;
    // Synchronous, unlike the order calls around it.
    void sign(const std::string& in, std::string& out) override;
    void requestMigrationCode(int kind, ResultCallback<std::string> success,
                              FailureCallback failure) override;
    void registerMigrationPassword(const std::string& password, SuccessCallback success,
                                   FailureCallback failure) override;
    void verifyMigrationCode(const std::string& a, const std::string& b,
                             ResultCallback<MigrationCodeVerifyResult> success,
                             FailureCallback failure) override;
    // Replaces the base's empty list with the names Java returns; it is still empty when the Java
    // call fails.
    std::vector<std::string> getGoogleAccountNames() override;
    void registerMigrationUserAccount(const std::string& a, const std::string& b, SuccessCallback success,
                                      FailureCallback failure) override;
    void verifyMigrationUserAccount(const std::string& a, const std::string& b,
                                    ResultCallback<MigrationVerifyResult> success,
                                    FailureCallback failure) override;
    // Expects the result of an earlier check. Its token and both source ids are sent, and its
    // balance is not.
    void requestMigration(const MigrationVerifyResult& result, SuccessCallback success,
                          FailureCallback failure) override;
    void queryCountry(ResultCallback<std::string> success, FailureCallback failure) override;

private:
    // The constructor is private, and this lets Payment::getInstance call it. Other code has to go
    // through getInstance, which keeps the instance single.
    friend class Payment;
    PaymentAndroid() = default;
};

} // namespace tessel
