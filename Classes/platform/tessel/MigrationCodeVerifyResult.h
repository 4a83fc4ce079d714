#pragma once

#include "platform/tessel/MigrationVerifyResult.h"

namespace tessel {

// The result of verifying a migration code; the same members as an account verification.
class MigrationCodeVerifyResult : public MigrationVerifyResult {
public:
    MigrationCodeVerifyResult() = default;
    MigrationCodeVerifyResult(std::string migrationToken, std::string sourceUUID, std::string sourceXUID,
                              const Balance& balance);
    explicit MigrationCodeVerifyResult(const MigrationVerifyResult& other);
};

} // namespace tessel
