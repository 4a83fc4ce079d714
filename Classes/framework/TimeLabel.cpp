/*
 * Builds "last played" and "reusable in" labels from database texts and a duration.
 * getTimeLabelFromUserInfo picks the kind of label: friends get the helper countdown, other
 * players the time since their last login. Both paths end in countdown, which shows a single unit,
 * and each passes its own set of unit keys.
 */
#include "framework/TimeLabel.h"

#include "data/kvSqlite3Mgr.h"
#include "framework/kvDateTime.h"
#include "social/GAME_USER_INFO.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

#include <eng/time/Clock.h>

namespace {

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

// The largest unit that is at least 1, else one minute (also for times in the future).
std::string countdown(long long seconds, const char* dayKey, const char* hourKey, const char* minKey) {
    // Units are rounded down and the rest is dropped: 90000 s shows 1 day, 7199 s shows 1 hour and
    // 59 s shows 1 minute.
    const long long days = seconds / 86400;
    if (days >= 1) {
        return std::to_string(days) + label(dayKey);
    }
    const long long hours = (seconds - days * 86400) / 3600;
    if (hours >= 1) {
        return std::to_string(hours) + label(hourKey);
    }
    const long long minutes = (seconds - days * 86400 - hours * 3600) / 60;
    return std::to_string(minutes >= 1 ? minutes : 1) + label(minKey);
}

} // namespace

std::string getTimeLabelFromString(const std::string& lastPlay) {
    std::string text = label("LAB_LAST_PLAY");
    // The all-zero text is no real date, so it is answered before any parsing.
    if (lastPlay == "0000-00-00 00:00:00") {
        return text + "5" + label("LAB_REMAIN_TIME_MIN");
    }
    std::tm tm{};
    kvDateTime(lastPlay).getTM(&tm);
    const kvDateTime then(tm);
    // Seconds from the parsed time to the current wall clock; a time in the future gives a
    // negative number, which countdown shows as one minute.
    const double seconds = std::difftime(eng::Clock::wallSeconds(), then.getTime());
    return text + countdown(static_cast<long long>(seconds), "LAB_REMAIN_TIME_DAY", "LAB_REMAIN_TIME_HOUR",
                            "LAB_REMAIN_TIME_MIN");
}

std::string getHelperRemainTimeLabel(int remainSeconds) {
    return label("LAB_FRIEND_HELPER_LIMIT") + " " + label("LAB_REMAIN_LABEL") +
           countdown(remainSeconds, "LAB_REMAIN_DAY", "LAB_REMAIN_HOUR", "LAB_REMAIN_MIN");
}

std::string getTimeLabelFromUserInfo(const GAME_USER_INFO* record) {
    if (!record)
        return std::string();
    if (kvUserFriendsMgr::Instance()->isFriendUser(record->uniqueId))
        return getHelperRemainTimeLabel(kvUserHelperMgr::Instance()->getRemainUsableTime(*record));
    return getTimeLabelFromString(record->lastLogin);
}
