// The login-fed models of the home screen: notices by start day, attendance rewards by day, the
// invite reward and tiers, and the two group rules.
#include "support/PlayerEnv.h"
#include "world/UserGroup.h"
#include "world/kvAttendRewardMgr.h"
#include "world/kvNoticeMgr.h"
#include "world/kvRewardMgr.h"

#include "data/kvUserStatus.h"

#include <json/reader.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

Json::Value parse(const std::string& text) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value v;
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, nullptr)) << text;
    return v;
}

std::string notice(const char* id, const char* day, const char* title, const char* extra = "") {
    return std::string(R"({"ID": )") + id + R"(, "StartDay": ")" + day + R"(", "Notice_Title": ")" + title +
           R"(", "Notice_Main": "Body of )" + title + "\"" + extra + "}";
}

TEST(NoticeModel, KeysByStartDayAndStopsAtAnInvalidElement) {
    PlayerEnv env;
    kvNoticeMgr* notices = kvNoticeMgr::Instance();
    // The same day twice keeps the later one; a missing third line is empty.
    ASSERT_TRUE(notices->ParseFromJson(parse(
        "[" +
        notice(R"("1")", "20140301", "First", R"(, "Desc0": "a", "Desc1": "b", "Desc3": "d", "Desc4": "e")") +
        "," +
        notice(R"("2")", "20140301", "Second",
               R"(, "Desc0": "a", "Desc1": "b", "Desc3": "d", "Desc4": "e")") +
        "," + notice(R"("7x")", "20140302", "Third") + "]")));
    EXPECT_EQ(notices->size(), 2u);
    const kvNoticeItem* today = notices->getNotice("20140301");
    ASSERT_NE(today, nullptr);
    EXPECT_EQ(today->title, "Second");
    EXPECT_EQ(today->id, 2);
    EXPECT_EQ(today->mainText, "Body of Second");
    EXPECT_EQ(today->desc, (std::array<std::string, 5>{"a", "b", "", "d", "e"}));
    EXPECT_EQ(notices->getNotice("20140302")->id, 7);
    EXPECT_EQ(notices->getNotice("2014030"), nullptr);

    // A numeric "ID" stops the list; the notices before it stay.
    EXPECT_FALSE(notices->ParseFromJson(parse("[" + notice(R"("1")", "20140301", "Kept") + "," +
                                              notice("5", "20140302", "Numeric") + "," +
                                              notice(R"("3")", "20140303", "Lost") + "]")));
    EXPECT_EQ(notices->size(), 1u);
    EXPECT_EQ(notices->getNotice("20140301")->title, "Kept");
    // A value that is not an array leaves the model empty.
    EXPECT_FALSE(notices->ParseFromJson(parse(notice(R"("1")", "20140301", "Alone"))));
    EXPECT_EQ(notices->size(), 0u);
}

TEST(NoticeModel, TodaysKeyIsTheCalendarDate) {
    PlayerEnv env; // Tokyo time
    EXPECT_EQ(kvNoticeMgr::dayKey(localTime(2014, 3, 1, 10, 0)), "20140301");
    // At 01:00 the game day is still the first, the calendar date already the second.
    EXPECT_EQ(kvNoticeMgr::dayKey(localTime(2014, 3, 2, 1, 0)), "20140302");
    EXPECT_EQ(kvNoticeMgr::dayKey(localTime(2014, 3, 1, 23, 59, 59)), "20140301");
}

TEST(UserGroupRules, TenthCharacterAndWholeNumber) {
    const struct {
        const char* id;
        int home;
        int notice;
    } cases[] = {
        {"123456789", 1, 5},  // nine characters: no tenth, group 1; 123456789 mod 5 = 4
        {"1000000003", 4, 4}, // tenth 3
        {"1000000009", 5, 5}, // tenth 9
        {"1002", 1, 3},       // 1002 mod 5 = 2
        {"4294967297", 3, 3}, // above 2^32: its true remainder 2
        {"9999999999", 5, 5}, // above 2^31
        {"123456789x", 1, 5}, // the tenth is not a digit; the number stops there
        {"", 1, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserGroup::byTenthCharacter(c.id), c.home) << c.id;
        EXPECT_EQ(UserGroup::byLeadingNumber(c.id), c.notice) << c.id;
    }
}

TEST(AttendanceModel, KeysByDayAndALaterRecordReplaces) {
    PlayerEnv env;
    kvAttendRewardMgr* rewards = kvAttendRewardMgr::Instance();
    ASSERT_TRUE(rewards->ParseFromJson(parse(R"([
        {"idx": "1", "day": "1", "type": "2", "value": "500"},
        {"idx": "3", "day": "3", "type": "1", "value": "5"},
        {"idx": "4", "day": "3", "type": "5", "value": "1203.5"},
        {"day": "9x", "type": "6"}])")));
    EXPECT_EQ(rewards->size(), 3);
    ASSERT_NE(rewards->GetItem(3), nullptr);
    EXPECT_EQ(rewards->GetItem(3)->idx, 4);
    EXPECT_EQ(rewards->GetItem(3)->type, 5);
    EXPECT_EQ(rewards->GetItem(3)->value, "1203.5");
    EXPECT_EQ(rewards->GetItem(9)->value, ""); // leading digits; a missing value is empty
    EXPECT_EQ(rewards->GetItem(2), nullptr);
    EXPECT_FALSE(rewards->ParseFromJson(parse(R"({"day": "1"})")));
    EXPECT_EQ(rewards->size(), 0);
}

TEST(InviteModel, TiersByIndexWithGapsAndTheInviteReward) {
    PlayerEnv env;
    kvRewardMgr* rewards = kvRewardMgr::Instance();
    EXPECT_TRUE(rewards->isReady());
    rewards->addEventReward(3, 10, 6, "RUNE.csv");
    rewards->addEventReward(1, 3, 1, "50");
    rewards->addEventReward(2, 5, 7, "x");
    std::vector<EVENT_REWARD> tiers = rewards->getEventReward();
    ASSERT_EQ(tiers.size(), 3u);
    EXPECT_EQ(tiers[0].person, 3);
    EXPECT_EQ(tiers[0].image, "REWARD_TYPE_1.png");
    EXPECT_EQ(tiers[1].image, ""); // kind 7 has no image
    EXPECT_EQ(tiers[2].value, "RUNE.csv");

    // Tiers 1, 2 and 4: three come back, the third empty; the gap is not stored, so every later
    // reading (each opening of the invite popup) gives the same three.
    rewards->reset();
    for (int idx : {1, 2, 4})
        rewards->addEventReward(idx, idx, 2, "v");
    for (int reading = 1; reading <= 3; ++reading) {
        SCOPED_TRACE(reading);
        tiers = rewards->getEventReward();
        ASSERT_EQ(tiers.size(), 3u);
        EXPECT_EQ(tiers[1].person, 2);
        EXPECT_EQ(tiers[2].person, 0);
        EXPECT_EQ(tiers[2].type, 0);
        EXPECT_EQ(tiers[2].image, "");
        EXPECT_EQ(tiers[2].value, "");
        EXPECT_EQ(rewards->eventRewardCount(), 3u);
    }

    // Ten tiers give eight.
    rewards->reset();
    for (int idx = 10; idx >= 1; --idx)
        rewards->addEventReward(idx, idx, 3, "v");
    tiers = rewards->getEventReward();
    ASSERT_EQ(tiers.size(), 8u);
    EXPECT_EQ(tiers[7].person, 8);

    // The login's invite reward, and a null value.
    kvUserStatus* user = kvUserStatus::Instance();
    ASSERT_TRUE(user->processInviteRewardList(parse(R"(["3", "100"])")));
    EXPECT_EQ(rewards->getInviteReward().type, 3);
    EXPECT_EQ(rewards->getInviteReward().value, 100);
    EXPECT_EQ(rewards->getInviteReward().image, "REWARD_TYPE_3.png");
    ASSERT_TRUE(user->processInviteRewardList(Json::Value()));
    EXPECT_EQ(rewards->getInviteReward().type, 0);
    EXPECT_EQ(rewards->getInviteReward().value, 0);
    // Not ready after clearing, the rewards kept; init makes it ready again.
    rewards->clearAllData();
    EXPECT_FALSE(rewards->isReady());
    EXPECT_EQ(rewards->eventRewardCount(), 10u);
    rewards->init();
    EXPECT_TRUE(rewards->isReady());
}

} // namespace
