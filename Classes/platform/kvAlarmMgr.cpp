/*
 * Schedules notifications and remembers up to which day that was done. SetAlarm raises a mark held
 * in memory, and UpdateLastAlarmDate copies it to the stored one, which IsValidAlarmTime compares
 * against. Several alarms of one day can thus be set before the day is closed. Init has to run
 * first to load the stored values.
 */
#include "platform/kvAlarmMgr.h"

#include "eng/storage/Settings.h"
#include "platform/kvJavaBridge.h"

kvAlarmMgr* kvAlarmMgr::Instance() {
    static kvAlarmMgr* s = new kvAlarmMgr();
    return s;
}

void kvAlarmMgr::Init() {
    auto* settings = eng::Settings::getInstance();
    alarmsOn_ = settings->getBoolForKey("AlarmFlag", true);
    lastAlarmedDay_ = settings->getIntegerForKey("LastAlarmDay", 0);
    latestScheduledDay_ = lastAlarmedDay_;
}

void kvAlarmMgr::Reset() {
    alarmsOn_ = true;
    lastAlarmedDay_ = 0;
    latestScheduledDay_ = 0;
}

void kvAlarmMgr::SetAlarmOption(bool on) {
    if (on == alarmsOn_)
        return;
    alarmsOn_ = on;
    auto* settings = eng::Settings::getInstance();
    settings->setBoolForKey("AlarmFlag", on);
    settings->flush();
}

kvDateTime kvAlarmMgr::AlarmTime(int day, int hour) {
    std::tm tm{};
    // Splits yyyymmdd into struct tm's convention: 20240315 gives year 124, month 2 and day 15.
    tm.tm_year = day / 10000 - 1900;
    tm.tm_mon = (day % 10000) / 100 - 1;
    tm.tm_mday = day % 100;
    tm.tm_isdst = 0;
    // Hour 24 becomes 23:59 of the same day, so the alarm does not slip into the next date.
    if (hour == 24) {
        tm.tm_hour = 23;
        tm.tm_min = 59;
    } else {
        tm.tm_hour = hour;
    }
    return kvDateTime(tm);
}

bool kvAlarmMgr::IsValidAlarmTime(int day, int hour) const {
    // A day equal to the stored mark is already done and is refused too.
    if (!alarmsOn_ || lastAlarmedDay_ >= day)
        return false;
    kvDateTime now;
    now.setNow();
    return AlarmTime(day, hour) - now >= 0;
}

void kvAlarmMgr::SetAlarm(const std::string& message, int day, int hour) {
    if (!alarmsOn_)
        return;
    const kvDateTime when = AlarmTime(day, hour);
    registerLocalNotification(message, &when);
    if (day > latestScheduledDay_)
        latestScheduledDay_ = day;
}

void kvAlarmMgr::UpdateLastAlarmDate() {
    if (!alarmsOn_)
        return;
    lastAlarmedDay_ = latestScheduledDay_;
    auto* settings = eng::Settings::getInstance();
    settings->setIntegerForKey("LastAlarmDay", lastAlarmedDay_);
    settings->flush();
}
