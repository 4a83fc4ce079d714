#pragma once

#include "data/BAREA_INFO.h"

#include <vector>

// Reads the large areas of the quest map.
class kvStaticBAreaDB {
public:
    static kvStaticBAreaDB* Instance();
    // The idx values of every area of the kind, smallest first; empty for an unknown kind.
    std::vector<int> getAreaIdx(int kind);
    // The idx of the area of the kind at that order, 0 when there is none.
    int GetAreaIdxByOrder(int kind, int order);
    void GetAreaData(BAREA_INFO& info, int idx);

private:
    kvStaticBAreaDB() = default;
};
