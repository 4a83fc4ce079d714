#pragma once

#include <string>

namespace tessel {

// Carried as the service gives it; 0 to 3 have names.
using AgeGroup = int;

// "Unsubmitted" for 0 and for every value without a name.
std::string AgeGroupToString(AgeGroup group);

// The player's registered age group.
class AgeVerification {
public:
    AgeVerification(AgeGroup group, std::string date, double limit);
    AgeVerification(const AgeVerification&) = default;
    AgeVerification& operator=(const AgeVerification&) = default;
    virtual ~AgeVerification() = default;

    AgeGroup group() const { return group_; }
    std::string date() const { return date_; }
    double limit() const { return limit_; }

private:
    AgeGroup group_;
    std::string date_;
    double limit_;
};

} // namespace tessel
