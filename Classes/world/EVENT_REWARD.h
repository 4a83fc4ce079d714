#pragma once

#include <string>

// One tier of the invite event: the image of its reward kind, the invited persons that reach it,
// the reward as sent and its kind.
struct EVENT_REWARD {
    std::string image; // "REWARD_TYPE_<type>.png" for kinds 1 to 6, else empty
    int person = 0;
    std::string value;
    int type = 0;
};
