// The event schedule under the fixture time zone on a fixed virtual clock.
#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "platform/kvAlarmMgr.h"
#include "world/kvEventMgr.h"

#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include "support/PlayerEnv.h"

#include <gtest/gtest.h>

namespace {

class EventSchedule : public ::testing::Test {
protected:
    PlayerEnv env;
    kvEventMgr* events = kvEventMgr::Instance();

    void SetUp() override {
        events->clearAreaEvent();
        events->clearSPAreaEvent();
        events->clearSummonEvent();
    }
    void TearDown() override { SetUp(); }
    static void at(int y, int mo, int d, int h, int mi, int s = 0) {
        eng::Clock::useVirtual(localTime(y, mo, d, h, mi, s));
    }
    // The hero record with the given scenario progress, from a canned server.
    void heroAtProgress(int progress) {
        env.startCanned();
        env.answer(
            "/account/character.php",
            R"({"ServerResult":"1","ResponseData":["2001","0","5","0","0","0","0","Dazo","","1","1","0","60",[")" +
                std::to_string(progress) + R"(","1","1","0"],["1","1","1","0"],[]]})");
        ASSERT_TRUE(kvUserStatus::Instance()->GetCurrentChar()->getCharInfoFromNetwork());
    }
};

TEST_F(EventSchedule, WindowsOpenAtTheStartAndCloseBeforeTheEnd) {
    events->addAreaEvent(20240501, 20240507, 10, 24, 2, 3);
    struct Case {
        int day, hour, minute, second;
        int type;
    } cases[] = {
        {1, 9, 59, 59, 0}, {1, 10, 0, 0, 2}, {7, 23, 58, 59, 2}, {7, 23, 59, 0, 0}, {7, 23, 59, 30, 0},
    };
    for (const Case& c : cases) {
        at(2024, 5, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(events->getAreaEventAtArea(3), c.type) << c.day << " " << c.hour << ":" << c.minute;
    }
    at(2024, 5, 7, 23, 0);
    EXPECT_EQ(events->getAreaEventRemainTime(3), 59 * 60);
    EXPECT_EQ(events->getAreaEventRemainTime(4), 0);
}

TEST_F(EventSchedule, TheFirstActiveRecordOfAnAreaWins) {
    events->addAreaEvent(20240401, 20240402, 0, 24, 1, 3); // ended
    events->addAreaEvent(20240501, 20240510, 0, 12, 3, 3);
    events->addAreaEvent(20240501, 20240520, 0, 12, 4, 3);
    at(2024, 5, 5, 12, 0);
    EXPECT_EQ(events->getAreaEventAtArea(3), 3);
    EXPECT_EQ(events->getAreaEventRemainTime(3), 5 * 24 * 3600);
}

TEST_F(EventSchedule, SpecialAreasAndTheirRemainingTime) {
    events->addSpecialAreaEvent(20240401, 20240402, 0, 24, 1, 101); // ended, first of its area
    events->addSpecialAreaEvent(20240501, 20240510, 0, 24, 1, 101);
    events->addSpecialAreaEvent(20240501, 20240510, 0, 24, 1, 0);
    events->addSpecialAreaEvent(20240501, 20240510, 0, 24, 0, 102);
    events->addSpecialAreaEvent(20240501, 20240510, 0, 24, 0, 102);
    at(2024, 5, 5, 0, 0);
    EXPECT_EQ(events->getSpecialAreas(), (std::vector<int>{101, 102, 102}));
    EXPECT_LT(events->getSPAreaRemainTime(101), 0);
    EXPECT_GT(events->getSPAreaRemainTime(102), 0);
    EXPECT_EQ(events->getSPAreaRemainTime(103), 0);
}

TEST_F(EventSchedule, SummonEventsAndTheirMark) {
    Json::Value list(Json::arrayValue);
    Json::Value e;
    e["StartDay"] = "20240501";
    e["EndDay"] = "20240510";
    e["StartHour"] = "0";
    e["EndHour"] = "24";
    e["Notice_Main"] = "Fire week";
    e["PSummonCSV"] = "3_0_7";
    list.append(e);
    ASSERT_TRUE(kvUserStatus::Instance()->processSummonEvent(list));
    bool flag = true;
    at(2024, 4, 30, 12, 0);
    EXPECT_EQ(events->getSummonEvent(flag), "");
    EXPECT_TRUE(flag);
    at(2024, 5, 2, 12, 0);
    EXPECT_EQ(events->getSummonEvent(flag), "Fire week");
    EXPECT_FALSE(flag);
    events->clearAllData();
    EXPECT_TRUE(events->summonEvents().empty());
}

TEST_F(EventSchedule, InvalidMomentsAreStoredButNeverActive) {
    at(2024, 5, 5, 12, 0);
    const int bad[][4] = {{20241301, 20241302, 0, 1},
                          {20240230, 20240301, 0, 1},
                          {20240501, 20240510, 25, 1},
                          {0, 20240510, 0, 1},
                          {20240501, 20240510, -1, 1}};
    for (const auto& b : bad) {
        events->clearAreaEvent();
        events->addAreaEvent(b[0], b[1], b[2], 24, 2, 9);
        EXPECT_EQ(events->areaEvents().size(), 1u);
        EXPECT_EQ(events->getAreaEventAtArea(9), 0) << b[0] << " " << b[2];
    }
    EXPECT_EQ(getCustomTime_t(20240229, 24), localTime(2024, 2, 29, 23, 59));
    EXPECT_EQ(getCustomTime_t(20230229, 0), -1);
}

TEST_F(EventSchedule, AlarmsOnlyPastTheEarlyScenario) {
    at(2024, 5, 1, 9, 0);
    kvAlarmMgr* alarms = kvAlarmMgr::Instance();
    alarms->Reset();
    alarms->SetAlarmOption(true);
    events->addSpecialAreaEvent(20240502, 20240503, 10, 24, 1, 101);
    events->addSpecialAreaEvent(20240502, 20240503, 12, 24, 1, 0);
    events->addSpecialAreaEvent(20240502, 20240503, 10, 24, 0, 102); // not announced
    events->addSpecialAreaEvent(20241302, 20241303, 10, 24, 1, 103); // not a date
    events->addSpecialAreaEvent(20240430, 20240503, 10, 24, 1, 104); // already open

    heroAtProgress(6);
    env.activity.alarms.clear();
    events->setAlarmSpecialEvents();
    EXPECT_TRUE(env.activity.alarms.empty());
    EXPECT_EQ(alarms->GetLastAlarmDay(), 0);

    heroAtProgress(7);
    events->setAlarmSpecialEvents();
    EXPECT_EQ(env.activity.alarms.size(), 2u);
    EXPECT_EQ(alarms->GetLastAlarmDay(), 20240502);
    // A second login alarms nothing again.
    events->setAlarmSpecialEvents();
    EXPECT_EQ(env.activity.alarms.size(), 2u);
}

} // namespace
