/*
 * Builds a page from its parts; the vector comes by value and is moved in, so a temporary list is
 * not copied.
 */
#include "platform/tessel/BalanceList.h"

#include <utility>

namespace tessel {

BalanceList::BalanceList(std::int32_t totalBalance, std::vector<FixedTermBalance> fixedTermBalances,
                         bool hasMore, std::int32_t offset, std::int32_t limit)
    : totalBalance_(totalBalance), fixedTermBalances_(std::move(fixedTermBalances)), hasMore_(hasMore),
      offset_(offset), limit_(limit) {}

} // namespace tessel
