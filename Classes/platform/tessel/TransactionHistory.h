/*
 * Holds a list of transactions with the paging values that go with it. The paging values can be
 * changed on their own, and nothing here ties them to the list's length.
 */
#pragma once

#include "platform/tessel/Transaction.h"

#include <cstdint>
#include <vector>

namespace tessel {

// One page of transactions.
class TransactionHistory {
public:
    TransactionHistory() = default;
    TransactionHistory(std::vector<Transaction> transactions, bool hasMore, std::int32_t offset,
                       std::int32_t limit);
    TransactionHistory(const TransactionHistory&) = default;
    TransactionHistory& operator=(const TransactionHistory&) = default;
    virtual ~TransactionHistory() = default;

    // Copies the whole list, so take it once before looping: begin() and end() from two calls
    // would belong to different vectors.
    std::vector<Transaction> transactions() const { return transactions_; }
    bool hasMore() const { return hasMore_; }
    std::int32_t offset() const { return offset_; }
    std::int32_t limit() const { return limit_; }

    void setHasMore(bool v) { hasMore_ = v; }
    void setOffset(std::int32_t v) { offset_ = v; }
    void setLimit(std::int32_t v) { limit_ = v; }

private:
    std::vector<Transaction> transactions_;
    bool hasMore_ = false;
    std::int32_t offset_ = 0;
    std::int32_t limit_ = 0;
};

} // namespace tessel
