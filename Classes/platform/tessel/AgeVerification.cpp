/*
 * Turns an age group number into its display text, and builds the record that carries group, date
 * and limit as given, without checking them.
 */
#include "platform/tessel/AgeVerification.h"

#include <utility>

namespace tessel {

std::string AgeGroupToString(AgeGroup group) {
    switch (group) {
    case 1:
        return "Under 15 years old";
    case 2:
        return "16 ~ 19 years old";
    case 3:
        return "Over 20 years old";
    default:
        return "Unsubmitted";
    }
}

AgeVerification::AgeVerification(AgeGroup group, std::string date, double limit)
    : group_(group), date_(std::move(date)), limit_(limit) {}

} // namespace tessel
