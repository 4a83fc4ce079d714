#pragma once

#include "data/SecureType.h"

#include <string>

// Plain copy of a hero record's summary for screens and requests.
struct CHAR_INFO {
    std::string charId;
    int level = 0;
    int exp = 0;
    int maxCost = 0;
};

// The hero's progress through the scenario areas; the first value is also the tutorial number.
struct SCENARIO_AREA_INFO {
    SecureInt areaOrder;  // large area reached (tutorial steps up to 0)
    SecureInt sareaOrder; // sub-area reached in it
    SecureInt third;
    SecureInt mapArea; // the large area the quest map opens on
};

// The hero's progress through the technical areas.
struct TECH_AREA_INFO {
    SecureInt areaOrder;
    SecureInt sareaOrder;
    SecureInt third;
    SecureInt fourth;
};
