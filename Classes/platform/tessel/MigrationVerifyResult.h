/*
 * Holds what a migration check answered: a token, the source account's two ids and its balance.
 * The fields are set at construction and read through getters that return copies, so a caller can
 * keep a value after the result is gone.
 */
#pragma once

#include "platform/tessel/Balance.h"

#include <string>

namespace tessel {

// The result of verifying an account to migrate.
class MigrationVerifyResult {
public:
    MigrationVerifyResult() = default;
    MigrationVerifyResult(std::string migrationToken, std::string sourceUUID, std::string sourceXUID,
                          const Balance& balance);
    // Declaring the copy operations leaves the class without implicit moves, so std::move on a
    // result still copies.
    MigrationVerifyResult(const MigrationVerifyResult&) = default;
    MigrationVerifyResult& operator=(const MigrationVerifyResult&) = default;
    virtual ~MigrationVerifyResult() = default;

    std::string migrationToken() const { return migrationToken_; }
    std::string sourceUUID() const { return sourceUUID_; }
    std::string sourceXUID() const { return sourceXUID_; }
    Balance balance() const { return balance_; }

private:
    std::string migrationToken_;
    std::string sourceUUID_;
    std::string sourceXUID_;
    Balance balance_;
};

} // namespace tessel
