/*
 * Holds one page of a paged query as a plain value: the entries together with the offset, limit
 * and more flag that came with them. A default page is empty and has nothing more to fetch.
 */
#pragma once

#include "platform/tessel/FixedTermBalance.h"

#include <cstdint>
#include <vector>

namespace tessel {

// One page of fixed-term balances.
class BalanceList {
public:
    BalanceList() = default;
    BalanceList(std::int32_t totalBalance, std::vector<FixedTermBalance> fixedTermBalances, bool hasMore,
                std::int32_t offset, std::int32_t limit);

    std::int32_t totalBalance() const { return totalBalance_; }
    // Returns a copy of the whole vector, so take it once before a loop; changes to the copy do
    // not reach the page.
    std::vector<FixedTermBalance> fixedTermBalances() const { return fixedTermBalances_; }
    bool hasMore() const { return hasMore_; }
    std::int32_t offset() const { return offset_; }
    std::int32_t limit() const { return limit_; }

    void setTotalBalance(std::int32_t v) { totalBalance_ = v; }
    void setHasMore(bool v) { hasMore_ = v; }
    void setOffset(std::int32_t v) { offset_ = v; }
    void setLimit(std::int32_t v) { limit_ = v; }

private:
    std::int32_t totalBalance_ = 0;
    std::vector<FixedTermBalance> fixedTermBalances_;
    bool hasMore_ = false;
    std::int32_t offset_ = 0;
    std::int32_t limit_ = 0;
};

} // namespace tessel
