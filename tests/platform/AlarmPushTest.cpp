/*
 * Checks when event alarms are scheduled and how the alarm and push switches are stored. An
 * opening first has to pass the validity check, then it is set as an alarm, and at the end of the
 * pass the latest day is written to the settings, where the next Init reads it. Both managers and
 * the settings are shared instances, so each test begins by resetting them, and Init has to follow
 * any setting it should see.
 */
#include "PlatformFixture.h"

#include "eng/storage/Settings.h"
#include "platform/kvAlarmMgr.h"
#include "platform/kvPushMgr.h"

namespace {

class AlarmTest : public PlatformTest {
protected:
    kvAlarmMgr* alarms = kvAlarmMgr::Instance();
    eng::Settings* settings = eng::Settings::getInstance();

    // resetInstance replaces the settings object, so the pointer is fetched again; the one from
    // the member initializer belongs to the old object.
    void SetUp() override {
        PlatformTest::SetUp();
        eng::Settings::resetInstance();
        settings = eng::Settings::getInstance();
        alarms->Reset();
        kvPushMgr::Instance()->Reset();
    }
};

std::string local(const kvDateTime& t) {
    return t.c_str();
}

} // namespace

// Hour 24 stands for the end of the day: it becomes 23:59 of the same date and does not roll over
// to the next.
TEST_F(AlarmTest, AlarmTimeOfDayAndHour) {
    EXPECT_EQ(local(kvAlarmMgr::AlarmTime(20140301, 12)), "2014-03-01 12:00:00");
    EXPECT_EQ(local(kvAlarmMgr::AlarmTime(20140301, 0)), "2014-03-01 00:00:00");
    EXPECT_EQ(local(kvAlarmMgr::AlarmTime(20141231, 24)), "2014-12-31 23:59:00");
}

TEST_F(AlarmTest, ValidityFollowsSwitchLastDayAndClock) {
    settings->setIntegerForKey("LastAlarmDay", 20150105);
    alarms->Init();
    // Now is 2015-01-05 09:30:00.
    struct Case {
        int day, hour;
        bool valid;
    };
    const std::vector<Case> cases = {
        {20150105, 24, false}, // not after the last alarmed day
        {20150106, 12, true},
        {20150106, 0, true},
    };
    // The last alarmed day itself is already closed, even for an hour still ahead; a later day is
    // open from hour 0.
    for (const auto& c : cases)
        EXPECT_EQ(alarms->IsValidAlarmTime(c.day, c.hour), c.valid) << c.day << " " << c.hour;

    settings->setIntegerForKey("LastAlarmDay", 20150101);
    alarms->Init();
    EXPECT_TRUE(alarms->IsValidAlarmTime(20150105, 24)); // valid until 23:59 has passed
    EXPECT_TRUE(alarms->IsValidAlarmTime(20150105, 10));
    EXPECT_FALSE(alarms->IsValidAlarmTime(20150105, 9)); // 09:00 already passed
    // The day and hour asked next would pass both other checks, so the false comes from the switch
    // alone.
    alarms->SetAlarmOption(false);
    EXPECT_FALSE(alarms->IsValidAlarmTime(20150106, 12));
}

// Two openings share a day and the last one lies before them, yet all three are scheduled. The
// stored day moves only in UpdateLastAlarmDate, after the loop; moving it in SetAlarm would shut
// out the 18:00 opening and the one on the 8th.
TEST_F(AlarmTest, OnePassSchedulesEachDayOnceAcrossRuns) {
    alarms->Init();
    auto pass = [&] {
        const std::vector<std::pair<int, int>> openings = {{20150110, 12}, {20150110, 18}, {20150108, 24}};
        for (const auto& [day, hour] : openings)
            if (alarms->IsValidAlarmTime(day, hour))
                alarms->SetAlarm("event", day, hour);
        alarms->UpdateLastAlarmDate();
    };
    pass();
    EXPECT_EQ(activity.alarms.size(), 3u);
    EXPECT_EQ(settings->getIntegerForKey("LastAlarmDay"), 20150110);

    // A new run reads the stored day and schedules nothing again.
    alarms->Reset();
    alarms->Init();
    pass();
    EXPECT_EQ(activity.alarms.size(), 3u);
    EXPECT_EQ(activity.alarms[2].hour, 23);
    EXPECT_EQ(activity.alarms[2].minute, 59);
}

TEST_F(AlarmTest, SwitchedOffSchedulesAndWritesNothing) {
    alarms->Init();
    alarms->SetAlarmOption(false);
    // The default passed here is true, so reading false proves that the switch was written.
    EXPECT_FALSE(settings->getBoolForKey("AlarmFlag", true));
    alarms->SetAlarm("event", 20150110, 12);
    alarms->UpdateLastAlarmDate();
    EXPECT_TRUE(activity.alarms.empty());
    EXPECT_EQ(alarms->GetLatestScheduledDay(), 0);
    EXPECT_FALSE(settings->hasKey("LastAlarmDay"));
}

TEST_F(AlarmTest, PushSwitchWritesOnlyOnChange) {
    auto* push = kvPushMgr::Instance();
    push->Init();
    EXPECT_TRUE(push->GetPushOption());
    // The switch is already on, so setting it again leaves the key absent.
    push->SetPushOption(true);
    EXPECT_FALSE(settings->hasKey("PushFlag"));
    push->SetPushOption(false);
    EXPECT_FALSE(settings->getBoolForKey("PushFlag", true));
    // Dropping the manager's state and calling Init makes it read the switch back from the
    // settings.
    push->Reset();
    push->Init();
    EXPECT_FALSE(push->GetPushOption());
}
