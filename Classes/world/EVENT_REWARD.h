#pragma once

#include <string>

// One tier of the invite event as the invite reward popup shows it.
struct EVENT_REWARD {
    std::string icon; // "REWARD_TYPE_<type>.png"
    int person = 0;
    std::string value;
    int type = 0;
};
