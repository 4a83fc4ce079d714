/*
 * Keeps three event schedules in memory and answers, against the wall clock, which events run and
 * for how long. The add methods fill the lists; each query reads the time once and walks its list
 * from the front. Apart from getSpecialAreas, the queries stop at the first match, so the order of
 * adding decides between overlapping records. Days and hours stay plain integers, and
 * getCustomTime_t turns them into moments at each check. setAlarmSpecialEvents passes the
 * special-area openings on to the alarm manager.
 */
#include "world/kvEventMgr.h"

#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "platform/kvAlarmMgr.h"

#include "eng/time/Clock.h"

#include <cstdio>

namespace {

bool isLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table, so it must be 1 to 12; getCustomTime_t tests the month before its
// condition gets as far as this call.
int daysIn(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

std::time_t now() {
    return static_cast<std::time_t>(eng::Clock::wallSeconds());
}

// Start <= now < end; records with an invalid moment never qualify.
template <class R> bool activeAt(const R& r, std::time_t t) {
    const std::time_t start = getCustomTime_t(r.startDay, r.startHour);
    const std::time_t end = getCustomTime_t(r.endDay, r.endHour);
    // getCustomTime_t gives -1 for a bad date. Without the first two tests a bad start would
    // compare as a moment long past, and the event would seem to have begun.
    return start != -1 && end != -1 && start <= t && t < end;
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

} // namespace

std::time_t getCustomTime_t(int day, int hour) {
    // 20240229 splits into 2024, 2 and 29 and passes, 2024 being a leap year; 20230229 gives -1.
    const int year = day / 10000;
    const int month = (day % 10000) / 100;
    const int mday = day % 100;
    if (year < 1900 || month < 1 || month > 12 || mday < 1 || mday > daysIn(year, month) || hour < 0 ||
        hour > 24)
        return -1;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = mday;
    // Hour 24 becomes 23:59:00 of the same day, so an event that ends then stops one minute before
    // midnight.
    tm.tm_hour = hour == 24 ? 23 : hour;
    tm.tm_min = hour == 24 ? 59 : 0;
    // A negative value lets mktime find out itself whether daylight saving time applies on that
    // day.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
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

void kvEventMgr::clearAllData() {
    m_area.clear();
    m_summon.clear();
}

int kvEventMgr::getAreaEventAtArea(int areaId) const {
    const std::time_t t = now();
    for (const AREA_EVENT_DATA& e : m_area)
        if (e.areaId == areaId && activeAt(e, t))
            return e.type;
    return 0;
}

int kvEventMgr::getAreaEventRemainTime(int areaId) const {
    const std::time_t t = now();
    // activeAt demands t < end, so an event found here has at least one second left, and 0 can
    // stand for no event.
    for (const AREA_EVENT_DATA& e : m_area)
        if (e.areaId == areaId && activeAt(e, t))
            return static_cast<int>(getCustomTime_t(e.endDay, e.endHour) - t);
    return 0;
}

std::vector<int> kvEventMgr::getSpecialAreas() const {
    const std::time_t t = now();
    std::vector<int> ids;
    for (const SP_AREA_EVENT_DATA& e : m_special)
        if (e.areaId > 0 && activeAt(e, t))
            ids.push_back(e.areaId);
    return ids;
}

int kvEventMgr::getSPAreaRemainTime(int areaId) const {
    const std::time_t t = now();
    for (const SP_AREA_EVENT_DATA& e : m_special) {
        if (e.areaId != areaId)
            continue;
        const std::time_t end = getCustomTime_t(e.endDay, e.endHour);
        return end == -1 ? 0 : static_cast<int>(end - t);
    }
    return 0;
}

std::string kvEventMgr::getSummonEvent(bool& flag) const {
    const std::time_t t = now();
    for (const SUMMON_EVENT_DATA& e : m_summon) {
        if (activeAt(e, t)) {
            flag = e.flag;
            return e.notice;
        }
    }
    return "";
}

void kvEventMgr::setAlarmSpecialEvents() const {
    kvAlarmMgr* alarms = kvAlarmMgr::Instance();
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    if (!hero)
        return;
    SCENARIO_AREA_INFO progress;
    hero->getScenarioAreaInfo(progress);
    // Leaves before UpdateLastAlarmDate, as the missing hero does above, so the alarm date is not
    // renewed when no opening was looked at.
    if (progress.areaOrder <= 6)
        return;
    for (const SP_AREA_EVENT_DATA& e : m_special) {
        if (e.target == 0 || getCustomTime_t(e.startDay, e.startHour) == -1 ||
            !alarms->IsValidAlarmTime(e.startDay, e.startHour))
            continue;
        const std::string name = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
            "QuestData_AreaData", e.areaId, "Chapter_Name");
        // The labels are data: they go in as values, never as the format.
        const std::string one = label("LAB_EVENT_AREA_NOTICE1"), two = label("LAB_EVENT_AREA_NOTICE2"),
                          three = label("LAB_EVENT_AREA_NOTICE3");
        char text[1024];
        // Hours 9 and 18 give "9", the first label, " 18", the second label, then the chapter name
        // and the third label. snprintf cuts a longer text to 1023 bytes and ends it with a zero.
        std::snprintf(text, sizeof text, "%d%s %d%s %s %s", e.startHour, one.c_str(), e.endHour, two.c_str(),
                      name.c_str(), three.c_str());
        alarms->SetAlarm(text, e.startDay, e.startHour);
    }
    alarms->UpdateLastAlarmDate();
}
