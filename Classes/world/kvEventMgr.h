#pragma once

#include <ctime>
#include <string>
#include <vector>

// A schedule moment (day yyyymmdd, hour 0 to 24; 24 is 23:59 of that day) in device-local time;
// -1 when the two do not form a valid date and hour.
std::time_t getCustomTime_t(int day, int hour);

struct AREA_EVENT_DATA {
    int startDay, endDay, startHour, endHour, type, areaId;
};
struct SP_AREA_EVENT_DATA {
    int startDay, endDay, startHour, endHour, target, areaId;
};

// The event schedules of the login and event answers: area events, special-area openings and
// summon events, each kept in answer order. A record is active when start <= now < end; a record
// whose moments are not valid dates is never active.
class kvEventMgr {
public:
    struct SUMMON_EVENT_DATA {
        int startDay, endDay, startHour, endHour;
        std::string notice;
        bool flag;
    };
    using AreaEvent = AREA_EVENT_DATA;
    using SpecialAreaEvent = SP_AREA_EVENT_DATA;
    using SummonEvent = SUMMON_EVENT_DATA;

    static kvEventMgr* Instance();

    void clearAreaEvent() { m_area.clear(); }
    void clearSPAreaEvent() { m_special.clear(); }
    void clearSummonEvent() { m_summon.clear(); }
    void addAreaEvent(int startDay, int endDay, int startHour, int endHour, int type, int areaId);
    void addSpecialAreaEvent(int startDay, int endDay, int startHour, int endHour, int target, int areaId);
    void addSummonEvent(int startDay, int endDay, int startHour, int endHour, const std::string& notice,
                        bool flag);

    // Empties the area and summon lists; the special-area openings stay.
    void clearAllData();

    // The type of the first active event of the area; 0 when none.
    int getAreaEventAtArea(int areaId) const;
    // Seconds to the end of the first active event of the area; 0 when none.
    int getAreaEventRemainTime(int areaId) const;
    // The ids above 0 of the active openings, in list order (duplicates kept).
    std::vector<int> getSpecialAreas() const;
    // Seconds to the end of the area's first opening, active or not (negative once ended); 0 when none.
    int getSPAreaRemainTime(int areaId) const;
    // The notice of the first active summon event and its mark into flag; "" and flag untouched when none.
    std::string getSummonEvent(bool& flag) const;
    // Local alarms for the announced openings, once the hero is past scenario progress 6.
    void setAlarmSpecialEvents() const;

    const std::vector<AreaEvent>& areaEvents() const { return m_area; }
    const std::vector<SpecialAreaEvent>& specialAreaEvents() const { return m_special; }
    const std::vector<SummonEvent>& summonEvents() const { return m_summon; }

private:
    kvEventMgr() = default;

    std::vector<AreaEvent> m_area;
    std::vector<SpecialAreaEvent> m_special;
    std::vector<SummonEvent> m_summon;
};
