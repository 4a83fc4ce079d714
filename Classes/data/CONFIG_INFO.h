#pragma once

#include <string>

// Copy of the server configuration, in the order the player state fills it.
struct CONFIG_INFO {
    int couponFlag = 0;     // "CUPON_FUNCTION"
    int guestLoginFlag = 0; // "GUEST_LOGIN_FUNCTION"
    std::string contentBase;
    std::string gameServerBase;
    std::string purchaseBase;
};
