/*
 * Turns an account id into a group number by two independent rules; both give 1 when they find no
 * digit.
 */
#include "world/UserGroup.h"

namespace UserGroup {

int byTenthCharacter(const std::string& accountId) {
    int digit = 0;
    if (accountId.size() > 9 && accountId[9] >= '0' && accountId[9] <= '9')
        digit = accountId[9] - '0';
    return digit % 5 + 1;
}

int byLeadingNumber(const std::string& accountId) {
    int remainder = 0;
    for (const char c : accountId) {
        if (c < '0' || c > '9')
            break;
        // For "123": 1, then 12 % 5 = 2, then 23 % 5 = 3, so group 4.
        remainder = (remainder * 10 + (c - '0')) % 5;
    }
    return remainder + 1;
}

} // namespace UserGroup
