#pragma once

#include <string>

// Plain copy of the player summary handed to screens; the account id comes first.
struct USER_INFO {
    std::string accountId;
    int cardSlot = 0;
};
