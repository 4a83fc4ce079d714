#pragma once

#include "data/SAREA_INFO.h"

// Reads the sub-areas of the current large area.
class kvStaticSAreaDB {
public:
    static kvStaticSAreaDB* Instance();
    void setBAreaIdx(int idx) { m_bAreaIdx = idx; }
    int getBAreaIdx() const { return m_bAreaIdx; }
    int getAreaCount();
    // The sub-area whose order is position + 1 in the current large area.
    bool GetSAreaData(SAREA_INFO& info, int position);
    bool GetSAreaDataByIdx(SAREA_INFO& info, int idx);

private:
    kvStaticSAreaDB() = default;
    int m_bAreaIdx = 11;
};
