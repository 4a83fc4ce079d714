/*
 * Feeds login answers to kvUserStatus and checks how each part reaches the singletons behind it:
 * user record, shop, notices, banners, events, rewards, helpers and messages. The tests call
 * processAccount() or applyFullLogin() directly on JSON, or run login() against a canned server.
 * Two outcomes for bad data are kept apart: some parts refuse the whole answer with nothing
 * stored, while a malformed notice, banner or event list only empties its own model. Fixture files
 * supply a good answer that a test alters key by key; since models can keep their content between
 * logins, the order of logins within a test matters.
 */
#include "PlayerEnv.h"

#include "cards/kvCardBookMgr.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "shop/kvIapMgr.h"
#include "social/kvUserHelperMgr.h"
#include "social/kvUserMessagesMgr.h"
#include "world/kvAttendRewardMgr.h"
#include "world/kvBannerMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvNoticeMgr.h"
#include "world/kvRewardMgr.h"

#include <json/json.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

constexpr std::time_t kNow = 1798333200; // 2026-12-27 10:00:00 in Tokyo

Json::Value parse(const std::string& text) {
    Json::Value v;
    std::istringstream in(text);
    std::string errors;
    EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors)) << errors;
    return v;
}

// Reads the whole file; one that cannot be opened gives empty text, which parse() reports.
Json::Value fixture(const std::string& name) {
    std::ifstream in(std::string(ORV_SOURCE_DIR) + "/tools/gameserver/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

// Position i holds "<i + 100>", texts and times where the answer has them.
Json::Value numberedAccount() {
    Json::Value a(Json::arrayValue);
    // Positions 0 to 42, 43 in all. The offset of 100 makes a wrong index visible: gold at
    // position 3 has to read 103.
    for (int i = 0; i < 43; ++i)
        a.append(std::to_string(i + 100));
    a[0] = "1001";
    a[1] = "A1001";
    a[2] = "Tester";
    a[19] = "2026-12-27 09:30:00";
    a[20] = "3"; // hero level: stamina limit 22
    a[35] = "fp_1,fp_2";
    a[36] = "voz_10";
    a[40] = "Gold pack";
    a[41] = "2026-12-01 00:00:00";
    a[42] = "2026-12-31 23:59:59";
    return a;
}

// Joins login.json with the Account of the first fixture account. A new value is built on each
// call, so a caller may change it freely.
Json::Value fullLogin() {
    Json::Value data = fixture("login.json");
    data["Account"] = fixture("accounts.json")[0]["Account"];
    return data;
}

} // namespace

TEST(LoginAnswer, AccountPositionsFillTheRecord) {
    PlayerEnv env;
    // Fixed before processAccount(), which stamps the login time from this clock.
    eng::Clock::useVirtual(kNow);
    kvUserStatus* user = kvUserStatus::Instance();
    Json::Value a = numberedAccount();
    a[7] = "150000"; // above "MAX_VOZ_POINT": kept as it is
    // Read into 32 signed bits, 4294967295 becomes the -1 expected for staminaSeconds.
    a[13] = "4294967295";
    ASSERT_TRUE(user->processAccount(a));

    USER_INFO info;
    user->getUserInfo(info);
    // A wanted value of 100 + i names the position it came from: 112 is position 12. The
    // exceptions are voz and staminaSeconds, set above, and maxStamina.
    const struct {
        const char* name;
        int got, want;
    } ints[] = {
        {"gold", info.gold, 103},
        {"stamina", info.stamina, 104},
        {"cardSlot", info.cardSlot, 105},
        {"friendLimit", info.friendLimit, 106},
        {"voz", info.voz, 150000},
        {"friendPoint", info.friendPoint, 108},
        {"goddessProvided", info.goddessProvided, 112},
        {"staminaSeconds", info.staminaSeconds, -1},
        {"account18", info.account18, 118},
        {"maxStamina", info.maxStamina, 22}, // from the hero level
        {"account21", user->getAccount21(), 121},
        {"accountState", user->getAccountState(), 122},
        {"account23", info.account23, 123},
        {"account24", info.account24, 124},
        {"account29", info.account29, 129},
        {"attendDay", user->getAttendDay(), 134},
    };
    for (const auto& c : ints)
        EXPECT_EQ(c.got, c.want) << c.name;
    EXPECT_EQ(info.accountId, "1001");
    EXPECT_EQ(info.account1, "A1001");
    EXPECT_EQ(info.nickName, "Tester");
    EXPECT_EQ(user->getStaminaTime(), localTime(2026, 12, 27, 9, 30));
    kvIapMgr* iap = kvIapMgr::Instance();
    // Positions 35, 36 and 40 to 42 are handed on to the shop manager.
    EXPECT_EQ(iap->getFirstPurchaseCodes(), "fp_1,fp_2");
    EXPECT_EQ(iap->getPurchasedCodes(), "voz_10");
    EXPECT_EQ(iap->getVipInfo().name, "Gold pack");
    EXPECT_EQ(iap->getVipInfo().start, "2026-12-01 00:00:00");
    EXPECT_EQ(iap->getVipInfo().end, "2026-12-31 23:59:59");
    // The login time is saved with every Account answer.
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("LAST_LOGIN_TIME"), "2026-12-27 10:00:00");
    EXPECT_EQ(user->getLoginTime(), kNow);

    // Short answers read their missing positions as 0; a stamp that does not parse keeps the last.
    Json::Value shortAnswer(Json::arrayValue);
    // Four entries only: gold is the last one present, and voz at position 7 already counts as
    // missing.
    shortAnswer.append("1001");
    shortAnswer.append("A1001");
    shortAnswer.append("Tester");
    shortAnswer.append("77");
    ASSERT_TRUE(user->processAccount(shortAnswer));
    user->getUserInfo(info);
    EXPECT_EQ(info.gold, 77);
    EXPECT_EQ(info.voz, 0);
    EXPECT_EQ(info.account29, 0);
    EXPECT_EQ(user->getStaminaTime(), localTime(2026, 12, 27, 9, 30));

    // Not an array: nothing changes.
    for (const char* bad : {R"("text")", R"({"0": "1"})", "7"}) {
        // Digit keys do not turn an object into a list: {"0": "1"} is refused like the text and
        // the number.
        EXPECT_FALSE(user->processAccount(parse(bad))) << bad;
        user->getUserInfo(info);
        EXPECT_EQ(info.gold, 77);
        EXPECT_EQ(info.nickName, "Tester");
    }
}

TEST(LoginAnswer, ShortLoginAsksOnlyWithAnAccount) {
    PlayerEnv env;
    TlsTestServer& server = env.startCanned();
    Json::Value answer;
    answer["ServerResult"] = "1";
    answer["ResponseData"].append(numberedAccount());
    env.answer("/account/account.php", Json::writeString(Json::StreamWriterBuilder(), answer));
    kvUserStatus* user = kvUserStatus::Instance();

    // The id "0" stands for no account: login() returns false before a request leaves.
    eng::Settings::getInstance()->setStringForKey("UniqueID", "0");
    EXPECT_FALSE(user->login());
    EXPECT_TRUE(server.requests().empty());

    // The friend and mail lists are asked for too; their failures do not undo the login.
    eng::Settings::getInstance()->setStringForKey("UniqueID", "1001");
    ASSERT_TRUE(user->login());
    USER_INFO info;
    user->getUserInfo(info);
    EXPECT_EQ(info.gold, 103);
    EXPECT_TRUE(kvUserMessagesMgr::Instance()->isReady());
    EXPECT_TRUE(kvUserHelperMgr::Instance()->isReady());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/V/account/account.php");
    EXPECT_EQ(requests[0].body, "AccountID=1001&CharacterID=2001");
    EXPECT_EQ(requests[1].path, "/V/friend/list.php");
    EXPECT_EQ(requests[2].path, "/V/message/list.php");

    // An Account that is not an array: false, nothing stored; a refused login: false.
    env.answer("/account/account.php", R"({"ServerResult": "1", "ResponseData": ["x"]})");
    EXPECT_FALSE(user->login());
    env.answer("/account/account.php", R"({"ServerResult": "3", "ResponseData": ""})");
    EXPECT_FALSE(user->login());
    // Neither failed login touched the record: gold is still the 103 of the good answer.
    user->getUserInfo(info);
    EXPECT_EQ(info.gold, 103);
}

TEST(LoginAnswer, FullLoginRoutesEveryKey) {
    PlayerEnv env;
    // The helper reuse times count only within the same UTC day.
    eng::Clock::useVirtual(localTime(2026, 12, 27, 8, 30));
    kvUserStatus* user = kvUserStatus::Instance();
    Json::Value data = fullLogin();
    // Appended behind the fixture's two summon events, so it is element 2 in the checks below.
    data["SummonEvent"].append(parse(R"({"StartDay": "1", "EndDay": "2", "StartHour": "3", "EndHour": "4",
                                         "Notice_Main": "Off", "PSummonCSV": "summon_0_list.csv"})"));
    ASSERT_TRUE(user->applyFullLogin(data));

    USER_INFO info;
    user->getUserInfo(info);
    EXPECT_EQ(info.accountId, "1001");
    EXPECT_EQ(info.nickName, "Tester");
    EXPECT_EQ(info.gold, 5000);
    EXPECT_EQ(info.collectedFriendPoint, 12);
    ASSERT_EQ(kvNoticeMgr::Instance()->size(), 1u);
    ASSERT_NE(kvNoticeMgr::Instance()->getNotice("20140301"), nullptr);
    EXPECT_EQ(kvNoticeMgr::Instance()->getNotice("20140301")->title, "Welcome");
    EXPECT_EQ(kvBannerMgr::Instance()->items().size(), 1u);
    kvEventMgr* events = kvEventMgr::Instance();
    ASSERT_EQ(events->areaEvents().size(), 1u);
    const kvEventMgr::AreaEvent& area = events->areaEvents()[0];
    EXPECT_EQ((std::array<int, 6>{area.startDay, area.endDay, area.startHour, area.endHour, area.type,
                                  area.areaId}),
              (std::array<int, 6>{20140301, 20140331, 0, 24, 1, 2}));
    ASSERT_EQ(events->specialAreaEvents().size(), 1u);
    EXPECT_EQ(events->specialAreaEvents()[0].target, 1);
    EXPECT_EQ(events->specialAreaEvents()[0].areaId, 101);
    EXPECT_EQ(events->specialAreaEvents()[0].startHour, 12);
    ASSERT_EQ(events->summonEvents().size(), 3u);
    EXPECT_EQ(events->summonEvents()[0].notice, "Winter summon");
    EXPECT_TRUE(events->summonEvents()[0].flag);
    EXPECT_FALSE(events->summonEvents()[2].flag); // "_0_" in its list name
    EXPECT_EQ(kvIapMgr::Instance()->storeItems().size(), 5u);
    EXPECT_EQ(kvAttendRewardMgr::Instance()->size(), 28);
    EXPECT_EQ(kvUserHelperMgr::Instance()->usedHelpers().at("1002"), localTime(2026, 12, 27, 8, 5, 7));
    ASSERT_EQ(kvRewardMgr::Instance()->eventRewardCount(), 3u);
    const EVENT_REWARD tier = kvRewardMgr::Instance()->getEventReward().at(0);
    EXPECT_EQ(tier.person, 3);
    EXPECT_EQ(tier.type, 1);
    EXPECT_EQ(tier.value, "50");
    EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().type, 2);
    EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().value, 100);
    EXPECT_TRUE(kvCardBookMgr::Instance()->isReady());

    // Null and missing keys: lists that are emptied first end empty, the other models stay.
    Json::Value bare;
    // A null Account refuses the whole answer, so a good one is carried over for the other keys to
    // be tried.
    bare["Account"] = data["Account"];
    for (const char* key : {"Notice", "Banner", "AreaEvent", "SummonEvent", "CollectCollaboPoint", "VozItem",
                            "AttendReward", "UsedList", "KakaoInviteEventReward", "KakaoInviteReward"})
        bare[key] = Json::Value();
    // "SpecialAreaEvent" is left out altogether.
    ASSERT_TRUE(user->applyFullLogin(bare));
    user->getUserInfo(info);
    EXPECT_EQ(info.collectedFriendPoint, 0);
    EXPECT_EQ(kvNoticeMgr::Instance()->size(), 0u);
    // A null Banner leaves the old list in place, although a malformed one empties it, as a later
    // test shows; Notice and AreaEvent are emptied in both cases.
    EXPECT_EQ(kvBannerMgr::Instance()->items().size(), 1u);
    EXPECT_TRUE(events->areaEvents().empty());
    EXPECT_TRUE(events->specialAreaEvents().empty());
    EXPECT_TRUE(events->summonEvents().empty());
    EXPECT_EQ(kvIapMgr::Instance()->storeItems().size(), 5u);
    EXPECT_EQ(kvAttendRewardMgr::Instance()->size(), 28);
    EXPECT_EQ(kvUserHelperMgr::Instance()->usedHelpers().size(), 1u);
    // The tiers and the invite reward part ways on null: the three tiers stay, the reward goes
    // back to 0.
    EXPECT_EQ(kvRewardMgr::Instance()->eventRewardCount(), 3u);
    EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().type, 0);
    EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().value, 0);

    // Empty containers behave as null; numbers are accepted in the invite reward only.
    bare["UsedList"] = Json::Value(Json::objectValue);
    bare["AttendReward"] = Json::Value(Json::arrayValue);
    // Sent as a number, 12 reads as 0, although the fixture's own value gives 12 points.
    bare["CollectCollaboPoint"] = 12;
    // Type and value are the first two entries; the 9 has no effect.
    bare["KakaoInviteReward"] = parse("[3, 50, 9]");
    ASSERT_TRUE(user->applyFullLogin(bare));
    user->getUserInfo(info);
    EXPECT_EQ(info.collectedFriendPoint, 0);
    EXPECT_EQ(kvUserHelperMgr::Instance()->usedHelpers().size(), 1u);
    EXPECT_EQ(kvAttendRewardMgr::Instance()->size(), 28);
    EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().type, 3);
    EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().value, 50);
}

TEST(LoginAnswer, MalformedFullLoginStoresNothing) {
    PlayerEnv env;
    kvUserStatus* user = kvUserStatus::Instance();
    // A good login comes first, so that unchanged values differ from empty ones: gold 5000 and 12
    // points must survive each row.
    ASSERT_TRUE(user->applyFullLogin(fullLogin()));
    // Rejected are wrong container types, an Account that is null, and reward numbers an int
    // cannot hold: 3e10 is above 2147483647, and -1e300 is far below the lower limit.
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Account", R"("1001")"},
        {"Account", "null"},
        {"UsedList", R"(["1002"])"},
        {"KakaoInviteReward", R"({"a": 1})"},
        {"KakaoInviteReward", "[3e10, 50]"},
        {"KakaoInviteReward", "[3, -1e300]"},
        {"KakaoInviteReward", "[[3], 50]"},
        {"VozItem", "5"},
    };
    for (const auto& c : cases) {
        Json::Value data = fullLogin();
        // These two are markers: if a part were stored before the bad key is found, gold would
        // read 1 or the points 99.
        data["Account"][3] = "1";
        data["CollectCollaboPoint"] = "99";
        // Set last, so that the Account rows replace the marked array; the other way round, [3]
        // would be applied to a text.
        data[c.key] = parse(c.value);
        EXPECT_FALSE(user->applyFullLogin(data)) << c.key << " " << c.value;
        USER_INFO info;
        user->getUserInfo(info);
        EXPECT_EQ(info.gold, 5000) << c.key;
        EXPECT_EQ(info.collectedFriendPoint, 12) << c.key;
        EXPECT_EQ(kvEventMgr::Instance()->areaEvents().size(), 1u) << c.key;
        EXPECT_EQ(kvRewardMgr::Instance()->getInviteReward().type, 2) << c.key;
    }
    // The answer itself has to be an object; a list holding the key's name and a null are refused.
    EXPECT_FALSE(user->applyFullLogin(parse(R"(["Account"])")));
    EXPECT_FALSE(user->applyFullLogin(Json::Value()));
}

// A malformed list empties its model and the login goes on: nothing of the previous login's list
// stays. Elements that are not objects are skipped; the invite tiers may come as an object.
TEST(LoginAnswer, MalformedListsEmptyTheirModelsAndTheLoginGoesOn) {
    PlayerEnv env;
    kvUserStatus* user = kvUserStatus::Instance();
    kvEventMgr* events = kvEventMgr::Instance();
    // Refills the models before each row, so an empty one can only come from that row's answer.
    // ASSERT inside a lambda leaves the lambda only, not the test.
    const auto full = [&] {
        ASSERT_TRUE(user->applyFullLogin(fullLogin()));
        ASSERT_EQ(kvNoticeMgr::Instance()->size(), 1u);
        ASSERT_EQ(kvBannerMgr::Instance()->items().size(), 1u);
        ASSERT_EQ(events->areaEvents().size(), 1u);
        ASSERT_EQ(events->specialAreaEvents().size(), 1u);
        ASSERT_FALSE(events->summonEvents().empty());
    };
    // The four sizes are expected after the row's answer; a good list leaves 1. Only the model of
    // the malformed key drops to 0, and in the mixed AreaEvent list the object still counts.
    const struct {
        const char* key;
        const char* value;
        size_t notices, banners, areas, specials;
    } cases[] = {
        {"Notice", R"({"ID": "1"})", 0, 1, 1, 1},
        {"Notice", R"("none")", 0, 1, 1, 1},
        {"Banner", R"({"BannerUrl": "x"})", 1, 0, 1, 1},
        {"Banner", "7", 1, 0, 1, 1},
        {"AreaEvent", R"("none")", 1, 1, 0, 1},
        {"AreaEvent", R"(["x", {"AreaID": "9", "Type": "3"}])", 1, 1, 1, 1},
        {"SpecialAreaEvent", R"({"AreaID": "101"})", 1, 1, 1, 0},
        {"SpecialAreaEvent", R"([[1, 2]])", 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        full();
        Json::Value data = fullLogin();
        // Gold changes from 5000 to 1 only if the login goes through in spite of the bad list.
        data["Account"][3] = "1";
        data[c.key] = parse(c.value);
        EXPECT_TRUE(user->applyFullLogin(data));
        USER_INFO info;
        user->getUserInfo(info);
        EXPECT_EQ(info.gold, 1);
        EXPECT_EQ(kvNoticeMgr::Instance()->size(), c.notices);
        EXPECT_EQ(kvBannerMgr::Instance()->items().size(), c.banners);
        EXPECT_EQ(events->areaEvents().size(), c.areas);
        EXPECT_EQ(events->specialAreaEvents().size(), c.specials);
    }
    // The one object of the mixed area list is the record kept.
    full();
    Json::Value data = fullLogin();
    data["AreaEvent"] = parse(R"(["x", 5, {"AreaID": "9", "Type": "3"}])");
    data["SummonEvent"] = parse(R"("none")");
    ASSERT_TRUE(user->applyFullLogin(data));
    ASSERT_EQ(events->areaEvents().size(), 1u);
    // Area 9 is the new record; the fixture's own has areaId 2, so nothing of the earlier list was
    // kept.
    EXPECT_EQ(events->areaEvents()[0].areaId, 9);
    EXPECT_EQ(events->areaEvents()[0].type, 3);
    EXPECT_TRUE(events->summonEvents().empty());
    // The schedule answer's router empties the list on its own too.
    full();
    // Returning false does not mean unchanged: the list is emptied all the same. A caller that
    // needs the old events has to copy them before.
    EXPECT_FALSE(user->processAreaEvent(parse(R"({"AreaID": "9"})")));
    EXPECT_TRUE(events->areaEvents().empty());
    EXPECT_FALSE(user->processSummonEvent(parse("3")));
    EXPECT_TRUE(events->summonEvents().empty());
    EXPECT_FALSE(user->processSpecialAreaEvent(parse(R"("x")")));
    EXPECT_TRUE(events->specialAreaEvents().empty());
    // A list, empty or with a non-object element, is an answer read.
    EXPECT_TRUE(user->processAreaEvent(parse("[]")));
    EXPECT_TRUE(user->processSpecialAreaEvent(parse(R"([{"AreaID": "5"}])")));
    EXPECT_EQ(events->specialAreaEvents().size(), 1u);
    EXPECT_TRUE(user->processSummonEvent(parse(R"([1, {"Notice_Main": "On"}])")));
    EXPECT_EQ(events->summonEvents().size(), 1u);

    // Invite tiers: an object of tier objects is read; a list without tier objects adds none.
    kvRewardMgr* rewards = kvRewardMgr::Instance();
    data = fullLogin();
    // Tier "a" joins the three held from the earlier logins as the fourth; "b" is a text and is
    // passed over. That only three were there after many logins shows that repeated tiers are not
    // added twice.
    data["KakaoInviteEventReward"] = parse(R"({"a": {"idx": "4", "person": "9", "type": "2", "value": "70"},
                                               "b": "x"})");
    ASSERT_TRUE(user->applyFullLogin(data));
    ASSERT_EQ(rewards->eventRewardCount(), 4u);
    const std::vector<EVENT_REWARD> tiers = rewards->getEventReward();
    ASSERT_EQ(tiers.size(), 4u);
    EXPECT_EQ(tiers[3].person, 9);
    EXPECT_EQ(tiers[3].type, 2);
    EXPECT_EQ(tiers[3].value, "70");
    // The answer sends no image; the name follows from type 2.
    EXPECT_EQ(tiers[3].image, "REWARD_TYPE_2.png");
    data["KakaoInviteEventReward"] = parse("[7]");
    ASSERT_TRUE(user->applyFullLogin(data));
    EXPECT_EQ(rewards->eventRewardCount(), 4u);
    // A text in place of the tiers neither fails the login nor clears them: the count stays 4,
    // unlike the event lists, which a malformed value empties.
    data["KakaoInviteEventReward"] = parse(R"("tiers")");
    EXPECT_TRUE(user->applyFullLogin(data));
    EXPECT_EQ(rewards->eventRewardCount(), 4u);
}
