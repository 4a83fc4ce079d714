#include "world/kvEventMgr.h"

kvEventMgr* kvEventMgr::Instance() {
    static kvEventMgr instance;
    return &instance;
}

void kvEventMgr::addAreaEvent(int startDay, int endDay, int startHour, int endHour, int type, int areaId) {
    m_area.push_back({startDay, endDay, startHour, endHour, type, areaId});
}

void kvEventMgr::addSpecialAreaEvent(int startDay, int endDay, int startHour, int endHour, int target,
                                     int areaId) {
    m_special.push_back({startDay, endDay, startHour, endHour, target, areaId});
}

void kvEventMgr::addSummonEvent(int startDay, int endDay, int startHour, int endHour,
                                const std::string& notice, bool flag) {
    m_summon.push_back({startDay, endDay, startHour, endHour, notice, flag});
}
