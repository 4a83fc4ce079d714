/*
 * Builds the result of a migration code check by handing everything to its MigrationVerifyResult
 * base, since the class adds no data of its own.
 */
#include "platform/tessel/MigrationCodeVerifyResult.h"

#include <utility>

namespace tessel {

MigrationCodeVerifyResult::MigrationCodeVerifyResult(std::string migrationToken, std::string sourceUUID,
                                                     std::string sourceXUID, const Balance& balance)
    : MigrationVerifyResult(std::move(migrationToken), std::move(sourceUUID), std::move(sourceXUID),
                            balance) {}

// Copies the token, ids and balance out of a plain result, so an account check's answer can be
// turned into this type.
MigrationCodeVerifyResult::MigrationCodeVerifyResult(const MigrationVerifyResult& other)
    : MigrationVerifyResult(other) {}

} // namespace tessel
