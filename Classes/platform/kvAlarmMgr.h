#pragma once

#include "framework/kvDateTime.h"

#include <string>

// Local notifications for the openings of special areas, each day scheduled once across runs.
// Days are yyyymmdd; hours 0 to 24, where 24 stands for 23:59.
class kvAlarmMgr {
public:
    static kvAlarmMgr* Instance();

    void Init();
    void SetAlarmOption(bool on);
    bool GetAlarmOption() const { return alarmsOn_; }
    bool IsValidAlarmTime(int day, int hour) const;
    void SetAlarm(const std::string& message, int day, int hour);
    void UpdateLastAlarmDate();

    int GetLastAlarmDay() const { return lastAlarmedDay_; }
    int GetLatestScheduledDay() const { return latestScheduledDay_; }

    // Local time of a day and an hour.
    static kvDateTime AlarmTime(int day, int hour);

    // Back to a new instance's values (tests).
    void Reset();

private:
    kvAlarmMgr() = default;

    bool alarmsOn_ = true;
    int lastAlarmedDay_ = 0;
    int latestScheduledDay_ = 0;
};
