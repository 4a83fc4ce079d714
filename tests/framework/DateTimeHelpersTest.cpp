#include "framework/TimeLabel.h"
#include "framework/kvDateTime.h"
#include "support/GameDataSandbox.h"

#include <eng/time/Clock.h>
#include <gtest/gtest.h>

#include <cstring>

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
