#pragma once

#include "eng/base/Ref.h"
#include "platform/tessel/Balance.h"
#include "platform/tessel/BalanceList.h"
#include "platform/tessel/TSCallbacks.h"
#include "platform/tessel/TransactionHistory.h"

namespace tessel {

// The premium-currency ledger behind the payment facade
// ("net/zelt/tessel/payment/depositbook/DepositBook").
class DepositBookAndroid : public eng::Ref {
public:
    static DepositBookAndroid* getInstance();

    // A type below 0 picks the Java overload without the type.
    virtual void queryBalance(int type, ResultCallback<Balance> success, FailureCallback failure);
    virtual void queryBalanceList(int type, int a, int b, ResultCallback<BalanceList> success,
                                  FailureCallback failure);
    virtual void queryTransactionHistory(int offset, int limit, ResultCallback<TransactionHistory> success,
                                         FailureCallback failure);

private:
    DepositBookAndroid() = default;
};

} // namespace tessel
