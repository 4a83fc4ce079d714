#pragma once

#include <string>

// Copy of the server configuration, in the order the player state fills it.
struct CONFIG_INFO {
    int couponFunction = 0;     // "CUPON_FUNCTION"
    int guestLoginFunction = 0; // "GUEST_LOGIN_FUNCTION"
    std::string cdnAddress;
    std::string gameServerBase;
    std::string purchaseBase;
};
