#include "data/kvFriendInfoDelegate.h"
#include "framework/TimeLabel.h"
#include "framework/kvDateTime.h"
#include "social/GAME_USER_INFO.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"
#include "support/GameDataSandbox.h"

#include <eng/time/Clock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Seconds of a local (Asia/Tokyo) time text.
std::time_t local(const char* text) {
    return kvDateTime(std::string(text)).getTime();
}

} // namespace

TEST(DateTimeTest, ParsesAndFormatsLocalTime) {
    const kvDateTime t(std::string("2014-03-01 09:05:07"));
    EXPECT_EQ(t.getTime(), 1393632307); // 00:05:07 UTC
    EXPECT_STREQ(t.c_str(), "2014-03-01 09:05:07");
    std::tm tm{};
    EXPECT_EQ(t.getTM(&tm), &tm);
    EXPECT_EQ(tm.tm_year, 114);
    EXPECT_EQ(tm.tm_hour, 9);
    EXPECT_EQ(kvDateTime(tm).getTime(), t.getTime());
    EXPECT_EQ(t.getTM()->tm_min, 5);

    // The game day begins at 04:00 local time: that moment reads back as 04:00, not shifted.
    const kvDateTime dayStart(std::string("2014-03-02 04:00:00"));
    EXPECT_EQ(dayStart.getTM()->tm_hour, 4);
    EXPECT_EQ(dayStart.getTM()->tm_mday, 2);
    EXPECT_EQ(dayStart - t, 68093);
    EXPECT_EQ(t - dayStart, -68093);
    // Differences beyond the int range (a year-9999 date text) are clamped, not narrowed.
    const kvDateTime far(std::string("9999-12-31 00:00:00"));
    ASSERT_NE(far.getTime(), 0);
    EXPECT_EQ(far - t, std::numeric_limits<int>::max());
    EXPECT_EQ(t - far, std::numeric_limits<int>::min());
    EXPECT_EQ(kvDateTime(std::time_t{2147483647}) - kvDateTime(std::time_t{0}), 2147483647);
    EXPECT_EQ(kvDateTime(std::time_t{0}) - kvDateTime(std::time_t{2147483648LL}), -2147483647 - 1);

    for (const char* bad : {"", "garbage", "2014/03/01 09:05:07", "2014-03-01"}) {
        EXPECT_EQ(kvDateTime(std::string(bad)).getTime(), 0) << bad;
    }
}

TEST(DateTimeTest, DayFormAndNow) {
    kvDateTime day;
    EXPECT_TRUE(day.setDay("20140301"));
    EXPECT_STREQ(day.c_str(), "2014-03-01 00:00:00");
    EXPECT_FALSE(day.setDay("March"));
    EXPECT_EQ(day.getTime(), 0);

    eng::Clock::useVirtual(1393632307);
    kvDateTime now;
    now.setNow();
    EXPECT_EQ(now.getTime(), 1393632307);
    eng::Clock::useSystem();

    // The text buffer is cleared before each conversion.
    const char* first = kvDateTime(std::time_t{0}).c_str();
    EXPECT_STREQ(first, "1970-01-01 09:00:00");
    EXPECT_EQ(std::strlen(kvDateTime(std::time_t{1393632307}).c_str()), 19u);
}

TEST(TimeLabelTest, LastPlayAndHelperLabels) {
    GameDataSandbox box;
    const std::time_t now = local("2014-03-10 12:00:00");
    eng::Clock::useVirtual(now);
    struct Case {
        const char* lastPlay;
        const char* expected;
    };
    const Case cases[] = {
        {"2014-03-10 11:59:01", "Last play: 1 min ago"}, // 59 s
        {"2014-03-10 12:00:00", "Last play: 1 min ago"}, // now
        {"2014-03-10 12:30:00", "Last play: 1 min ago"}, // in the future
        {"2014-03-10 11:58:00", "Last play: 2 min ago"},
        {"2014-03-10 11:00:00", "Last play: 1 hours ago"}, // 3,600 s
        {"2014-03-10 00:00:01", "Last play: 11 hours ago"},
        {"2014-03-09 12:00:00", "Last play: 1 days ago"}, // 86,400 s
        {"2014-02-28 12:00:00", "Last play: 10 days ago"},
        {"0000-00-00 00:00:00", "Last play: 5 min ago"}, // never played
    };
    for (const auto& c : cases) {
        EXPECT_EQ(getTimeLabelFromString(c.lastPlay), c.expected) << c.lastPlay;
    }
    // A text that does not parse is the epoch: a large number of days.
    EXPECT_EQ(getTimeLabelFromString("bad").rfind("Last play: 16139 days ago", 0), 0u);

    EXPECT_EQ(getHelperRemainTimeLabel(0), "Helper ready in 1m");
    EXPECT_EQ(getHelperRemainTimeLabel(59), "Helper ready in 1m");
    EXPECT_EQ(getHelperRemainTimeLabel(125), "Helper ready in 2m");
    EXPECT_EQ(getHelperRemainTimeLabel(3600), "Helper ready in 1h");
    EXPECT_EQ(getHelperRemainTimeLabel(2 * 86400 + 5), "Helper ready in 2d");
    eng::Clock::useSystem();
}

// A friend shows how long until its card may be borrowed again; a stranger when it last played.
TEST(TimeLabelTest, SupportPlayerLabels) {
    GameDataSandbox box;
    eng::Clock::useVirtual(local("2014-03-10 12:00:00"));
    FriendInfo friendInfo;
    friendInfo.accountId = "F1";
    kvUserFriendsMgr::Instance()->onFriendInfoBegin(1);
    kvUserFriendsMgr::Instance()->onFriendInfoUpdate(&friendInfo);

    struct Case {
        const char* id;
        const char* lastLogin;
        int rank;
        int remain;           // seconds left in a friend's help window
        const char* expected; // the label
    };
    const Case cases[] = {
        // 3 h 10 min ago: the whole hours count twice, 5 h 50 min are left.
        {"F1", "2014-03-10 08:50:00", 0, 5 * 3600 + 50 * 60, "Helper ready in 5h"},
        {"F1", "2014-03-10 08:50:00", 10, 3 * 3600 + 50 * 60, "Helper ready in 3h"}, // 2 h off for 10 levels
        {"F1", "2014-03-10 08:50:00", 99, 5 * 3600 + 50 * 60 - 11 * 3600, "Helper ready in 1m"}, // at most 11
        {"F1", "2014-03-10 11:59:30", 0, 12 * 3600 - 30, "Helper ready in 11h"},
        {"F1", "2014-03-10 05:00:00", 0, -2 * 3600, "Helper ready in 1m"}, // closed
        // A login a day or more ahead of the clock (a server's text) leaves no window.
        {"F1", "9999-12-31 23:59:59", 0, 0, "Helper ready in 1m"},
        {"S1", "2014-03-10 11:00:00", 0, 0, "Last play: 1 hours ago"},
    };
    for (const Case& c : cases) {
        GAME_USER_INFO record;
        record.uniqueId = c.id;
        record.lastLogin = c.lastLogin;
        record.rank = c.rank;
        if (c.id[0] == 'F') {
            EXPECT_EQ(kvUserHelperMgr::Instance()->getRemainUsableTime(record), c.remain) << c.lastLogin;
        }
        EXPECT_EQ(getTimeLabelFromUserInfo(&record), c.expected) << c.id << " " << c.lastLogin;
    }
    EXPECT_EQ(getTimeLabelFromUserInfo(nullptr), "");
    eng::Clock::useSystem();
}
