#include "world/kvEventMgr.h"

#include "framework/kvDateTime.h"

#include "eng/time/Clock.h"

std::time_t getCustomTime_t(int day, int hour) {
    int minute = 0;
    if (hour == 24) {
        hour = 23;
        minute = 59;
    }
    const std::string text = std::to_string(day / 10000) + "-" + std::to_string((day % 10000) / 100) + "-" +
                             std::to_string(day % 100) + " " + std::to_string(hour) + ":" +
                             std::to_string(minute) + ":00";
    return kvDateTime(text).getTime();
}

std::vector<int> kvEventMgr::getSpecialAreas() const {
    const std::time_t now = eng::Clock::wallSeconds();
    std::vector<int> open;
    for (const SpecialAreaEvent& e : m_special)
        if (e.areaId > 0 && getCustomTime_t(e.startDay, e.startHour) <= now &&
            now < getCustomTime_t(e.endDay, e.endHour))
            open.push_back(e.areaId);
    return open;
}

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
