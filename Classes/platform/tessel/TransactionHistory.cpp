/*
 * Builds one page by moving the caller's list in beside its paging values, without checking their
 * ranges.
 */
#include "platform/tessel/TransactionHistory.h"

#include <utility>

namespace tessel {

TransactionHistory::TransactionHistory(std::vector<Transaction> transactions, bool hasMore,
                                       std::int32_t offset, std::int32_t limit)
    : transactions_(std::move(transactions)), hasMore_(hasMore), offset_(offset), limit_(limit) {}

} // namespace tessel
