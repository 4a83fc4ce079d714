#pragma once

#include <string>

// The player's group (1 to 5) shown beside the account id.
namespace UserGroup {

// Home screen: the tenth character of the id as a digit (0 when missing or not a digit), mod 5, + 1.
int byTenthCharacter(const std::string& accountId);
// Notice screen: the id's leading decimal digits as a number n, (n mod 5) + 1, taken digit by digit
// so that any length gives its true remainder.
int byLeadingNumber(const std::string& accountId);

} // namespace UserGroup
