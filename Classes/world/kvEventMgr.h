#pragma once

#include <string>
#include <vector>

#include <ctime>

// A schedule moment: day yyyymmdd and hour (24 is 23:59 of that day), device-local.
std::time_t getCustomTime_t(int day, int hour);

// The event schedules of the login and event answers: area events, special-area openings and
// summon events, each kept in answer order.
class kvEventMgr {
public:
    struct AreaEvent {
        int startDay, endDay, startHour, endHour, type, areaId;
    };
    struct SpecialAreaEvent {
        int startDay, endDay, startHour, endHour, target, areaId;
    };
    struct SummonEvent {
        int startDay, endDay, startHour, endHour;
        std::string notice;
        bool flag;
    };

    static kvEventMgr* Instance();

    void clearAreaEvent() { m_area.clear(); }
    void clearSPAreaEvent() { m_special.clear(); }
    void clearSummonEvent() { m_summon.clear(); }
    void addAreaEvent(int startDay, int endDay, int startHour, int endHour, int type, int areaId);
    void addSpecialAreaEvent(int startDay, int endDay, int startHour, int endHour, int target, int areaId);
    void addSummonEvent(int startDay, int endDay, int startHour, int endHour, const std::string& notice,
                        bool flag);

    // The area ids above 0 of the special-area openings active now (device-local start <= now <
    // end), in list order.
    std::vector<int> getSpecialAreas() const;

    const std::vector<AreaEvent>& areaEvents() const { return m_area; }
    const std::vector<SpecialAreaEvent>& specialAreaEvents() const { return m_special; }
    const std::vector<SummonEvent>& summonEvents() const { return m_summon; }

private:
    kvEventMgr() = default;

    std::vector<AreaEvent> m_area;
    std::vector<SpecialAreaEvent> m_special;
    std::vector<SummonEvent> m_summon;
};
