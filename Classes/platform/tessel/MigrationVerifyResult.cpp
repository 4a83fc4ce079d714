/*
 * Fills a migration result from the token, the two source ids and the balance; the strings are
 * taken by value and moved in.
 */
#include "platform/tessel/MigrationVerifyResult.h"

#include <utility>

namespace tessel {

MigrationVerifyResult::MigrationVerifyResult(std::string migrationToken, std::string sourceUUID,
                                             std::string sourceXUID, const Balance& balance)
    : migrationToken_(std::move(migrationToken)), sourceUUID_(std::move(sourceUUID)),
      sourceXUID_(std::move(sourceXUID)), balance_(balance) {}

} // namespace tessel
