#pragma once

#include <string>

// One sub-area (a stage entry) of a large area.
struct SAREA_INFO {
    int idx = 0;
    int area = 0;
    int sareaOrder = 0;
    std::string name;
    int stagePcs = 0;
    int beforeScene = 0;
    int afterScene = 0;
    int requiredStamina = 0;
    std::string bossAttr;
};
