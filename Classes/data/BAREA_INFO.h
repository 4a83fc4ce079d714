#pragma once

#include <string>

// Area kinds of the quest map (the "Attr1" values 1, 3 and 5).
enum LARGE_AREA_TYPE : int {
    LARGE_AREA_SCENARIO = 0,
    LARGE_AREA_SPECIAL = 1,
    LARGE_AREA_TECHNICAL = 2,
};

// One large area of the quest map.
struct BAREA_INFO {
    int idx = 0;
    int attr1 = 0;
    int attr2 = 0;
    int areaOrder = 0;
    std::string chapterName;
    int buttonX = 0;
    int buttonY = 0;
    int mapX = 0;
    int mapY = 0;
    bool arrowEnable = false;
    int arrowX = 0;
    int arrowY = 0;
    int arrowAngle = 0;
    int areaEventType = 0;
    std::string areaButtonType;
    std::string arrowLengthType;
};
