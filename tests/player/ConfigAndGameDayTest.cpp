/*
 * Covers two parts of kvUserStatus: reading the server's configuration answer, and deciding
 * whether a saved time lies in another game day. The configuration tests queue an answer on a
 * local TLS server, call processGameConfig() and compare the stored values, the library starts and
 * the request sent. The day tests first check the rule isNewGameDay() with pairs of times, then
 * the three sets of save, load and check methods that apply it to times kept in eng::Settings
 * under a virtual clock.
 */
#include "PlayerEnv.h"

#include "data/kvException.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"

#include <gtest/gtest.h>

namespace {

// Both arguments are pasted into the JSON unescaped, so they must not hold quotes or backslashes.
// The flags are texts here while System_Check is a number; both forms have to be readable.
std::string configAnswer(const std::string& tsType, const std::string& domain = "https://127.0.0.1:2/Game") {
    return R"({"ServerResult": "1", "ResponseData": {"CUPON_FUNCTION": "1", "GUEST_LOGIN_FUNCTION": "1",
        "CDN_ADDRESS": "https://127.0.0.1:3/cdn/", "System_Check": 1, "System_Sub": "", "System_Comment": "",
        "Domain": ")" +
           domain + R"(", "TS_Type": ")" + tsType + R"(", "Version": "2.7.0"}})";
}

} // namespace

TEST(ServerConfig, TheTypeChoosesTheCredentialSetAndTheLibraryIsAlwaysStarted) {
    PlayerEnv env;
    TlsTestServer& server = env.startCanned();
    kvUserStatus* user = kvUserStatus::Instance();
    CONFIG_INFO config;
    user->getGameConfig(config);
    EXPECT_EQ(config.couponFunction, 0);
    EXPECT_EQ(config.guestLoginFunction, 0);
    EXPECT_EQ(config.cdnAddress, "");
    EXPECT_EQ(config.gameServerBase, server.baseUrl() + "/V");
    EXPECT_EQ(config.purchaseBase, "");

    // The rows build on each other and must keep their order: the type is matched with its case,
    // so "qa" finds no credentials and keeps the ORIGIN lengths, while "QA" switches. The last two
    // rows expect the lengths of the "QA" row above them.
    const struct {
        const char* type;
        std::array<std::size_t, 4> lengths; // of the credentials handed to the library
        const char* key;
    } cases[] = {
        {"ORIGIN", {32, 25, 40, 60}, PlayerEnv::kKey},
        {"qa", {32, 25, 40, 60}, PlayerEnv::kKey}, // no set: the last one stays
        {"QA", {15, 25, 15, 32}, PlayerEnv::kKey},
        {"", {15, 25, 15, 32}, PlayerEnv::kKey},
        {"DEV", {15, 25, 15, 32}, PlayerEnv::kKey},
    };
    int starts = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Domain becomes the base of later requests, so it repeats the server's own base;
        // otherwise the next round's check would go elsewhere.
        env.answer("/account/version_check_new.php", configAnswer(c.type, server.baseUrl() + "/V"));
        ASSERT_TRUE(user->processGameConfig());
        EXPECT_EQ(env.zeltInits(), ++starts);
        EXPECT_EQ(env.activity.credentialLengths(), c.lengths);
        EXPECT_EQ(user->getSigningKey(), c.key);
        EXPECT_EQ(user->getTsType(), c.type);
    }
    user->getGameConfig(config);
    EXPECT_EQ(config.couponFunction, 1);
    EXPECT_EQ(config.guestLoginFunction, 1);
    EXPECT_EQ(config.cdnAddress, "https://127.0.0.1:3/cdn/");
    EXPECT_EQ(user->getSystemCheck(), 1); // maintenance even with empty texts
    EXPECT_EQ(user->getLatestVersion(), "2.7.0");
    EXPECT_EQ(user->getClientOS(), 2);
    // With no saved "version" the request names 2.6.0; the next test saves one and sees it sent
    // instead.
    EXPECT_EQ(server.requests()[0].body, "ClientOS=2&AppVersion=2.6.0&WorkType=ORIGIN");
}

TEST(ServerConfig, FailuresStoreNothing) {
    PlayerEnv env;
    TlsTestServer& server = env.startCanned();
    kvUserStatus* user = kvUserStatus::Instance();
    eng::Settings::getInstance()->setStringForKey("version", "2.8.1");
    env.answer("/account/version_check_new.php", R"({"ServerResult": "2", "ResponseData": ""})");
    EXPECT_FALSE(user->processGameConfig());
    EXPECT_EQ(server.requests()[0].body, "ClientOS=2&AppVersion=2.8.1&WorkType=ORIGIN");
    // Bases that are not https, or an answer that is no object, are unreadable.
    for (const std::string& body :
         {configAnswer("QA", "http://127.0.0.1:2/Game"), configAnswer("QA", "https:///Game"),
          configAnswer("QA", ""), std::string(R"({"ServerResult": "1", "ResponseData": ["QA"]})"),
          std::string(R"({"ServerResult": "1", "ResponseData": {"Domain": 443, "TS_Type": "QA"}})"),
          std::string(R"({"ServerResult": "1", "ResponseData": {"System_Check": 1e300, "TS_Type": "QA"}})"),
          std::string(R"({"ServerResult": "1", "ResponseData": {"System_Check": [1], "TS_Type": "QA"}})")}) {
        // The bodies fail on different grounds: a base without https, without a host or empty,
        // data that is a list, a number as Domain, and a System_Check that is beyond int range
        // (1e300) or a list.
        env.answer("/account/version_check_new.php", body);
        try {
            user->processGameConfig();
            ADD_FAILURE() << body;
        } catch (kvException e) {
            EXPECT_EQ(e, kvException_UNREADABLE_ANSWER);
        }
    }
    // No start, base or key has changed, so an answer must be checked before its first value is
    // stored.
    EXPECT_EQ(env.zeltInits(), 0);
    EXPECT_EQ(user->getGameServerBase(), server.baseUrl() + "/V");
    EXPECT_EQ(user->getSigningKey(), "");
    EXPECT_EQ(user->getLatestVersion(), "");
}

// Without "Domain" the requests keep their base and the rest of the answer applies.
TEST(ServerConfig, AMissingDomainKeepsTheBase) {
    PlayerEnv env;
    TlsTestServer& server = env.startCanned();
    kvUserStatus* user = kvUserStatus::Instance();
    // Once the key is absent, once it is null; both count as missing, unlike the empty text, which
    // the test above expects to throw.
    for (const char* domain : {"", R"("Domain": null,)"}) {
        SCOPED_TRACE(domain);
        env.answer("/account/version_check_new.php",
                   std::string(R"({"ServerResult": "1", "ResponseData": {)") + domain +
                       R"("CDN_ADDRESS": "https://127.0.0.1:3/cdn/", "System_Check": "1", "TS_Type": "QA",
                       "Version": "2.7.0"}})");
        ASSERT_TRUE(user->processGameConfig());
        EXPECT_EQ(user->getGameServerBase(), server.baseUrl() + "/V");
        EXPECT_EQ(user->getContentBase(), "https://127.0.0.1:3/cdn/");
        EXPECT_EQ(user->getSystemCheck(), 1);
        EXPECT_EQ(user->getSigningKey(), PlayerEnv::kKey);
        EXPECT_EQ(user->getLatestVersion(), "2.7.0");
    }
    // The second check went to the kept base.
    EXPECT_EQ(server.requests().size(), 2u);
}

// The game day runs from 04:00 to 03:59:59. From the 26th 22:00 to the 27th 03:59 is therefore one
// day, but from the 26th 03:00 to the 27th 01:00 is not: the first time still belongs to the 25th.
// Only a differing day matters, not its direction, and a change of year counts even before four.
TEST(GameDay, ChangesAtFourInTheMorning) {
    const struct {
        std::time_t saved, now;
        bool newDay;
    } cases[] = {
        {localTime(2026, 12, 27, 3, 59), localTime(2026, 12, 27, 4, 0), true},
        {localTime(2026, 12, 27, 4, 0), localTime(2026, 12, 27, 23, 59), false},
        {localTime(2026, 12, 26, 22, 0), localTime(2026, 12, 27, 3, 59), false},
        {localTime(2026, 12, 26, 22, 0), localTime(2026, 12, 27, 4, 0), true},
        {localTime(2026, 12, 26, 3, 0), localTime(2026, 12, 27, 1, 0), true},
        {localTime(2026, 12, 31, 23, 0), localTime(2027, 1, 1, 1, 0), true}, // a new year always counts
        {localTime(2026, 12, 25, 12, 0), localTime(2026, 12, 27, 1, 0), true},
        {localTime(2026, 12, 27, 12, 0), localTime(2026, 12, 27, 9, 0), false}, // clock set back, same day
        {localTime(2026, 12, 28, 12, 0), localTime(2026, 12, 27, 9, 0), true},  // clock set back a day
        {localTime(2026, 12, 27, 0, 0), localTime(2026, 12, 27, 3, 59, 59), false},
        {localTime(2026, 12, 27, 3, 59, 59), localTime(2026, 12, 27, 4, 0, 0), true},
        {localTime(2026, 12, 27, 4, 0, 0), localTime(2026, 12, 28, 3, 59, 59), false},
        {localTime(2026, 12, 27, 4, 0, 0), localTime(2026, 12, 28, 4, 0, 0), true},
        {localTime(2026, 12, 27, 3, 0), localTime(2026, 12, 27, 3, 30), false},
        {localTime(2028, 2, 28, 5, 0), localTime(2028, 2, 29, 3, 0), false}, // leap day
        {0, localTime(2026, 12, 27, 12, 0), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kvUserStatus::isNewGameDay(c.saved, c.now), c.newDay)
            << kvDateTime(c.saved).c_str() << " -> " << kvDateTime(c.now).c_str();
}

TEST(GameDay, TheThreeSavedTimes) {
    PlayerEnv env;
    kvUserStatus* user = kvUserStatus::Instance();
    eng::Settings* settings = eng::Settings::getInstance();
    // Binds one saved time to its settings key and methods, so that a single script runs over all
    // three.
    struct Moment {
        const char* key;
        void (kvUserStatus::*save)();
        bool (kvUserStatus::*load)();
        bool (kvUserStatus::*check)();
        std::time_t (kvUserStatus::*field)() const;
    };
    const Moment moments[] = {
        {"LAST_LOGIN_TIME", &kvUserStatus::SaveLoginTime, &kvUserStatus::LoadLoginTime,
         &kvUserStatus::CheckRelogin, &kvUserStatus::getLoginTime},
        {"LAST_NOTICE_VIEW_TIME", &kvUserStatus::SaveNoticeViewTime, &kvUserStatus::LoadNoticeViewTime,
         &kvUserStatus::CheckNoticeView, &kvUserStatus::getNoticeViewTime},
        {"LAST_ATTEND_REWARD_VIEW_TIME", &kvUserStatus::SaveAttendRewardViewTime,
         &kvUserStatus::LoadAttendRewardViewTime, &kvUserStatus::CheckAttendRewardView,
         &kvUserStatus::getAttendRewardViewTime},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.key);
        // Nothing saved: the field stays 0, which is always a new day.
        eng::Clock::useVirtual(localTime(2026, 12, 27, 10, 0));
        EXPECT_FALSE((user->*m.load)());
        EXPECT_TRUE((user->*m.check)());
        (user->*m.save)();
        EXPECT_EQ(settings->getStringForKey(m.key), "2026-12-27 10:00:00");
        EXPECT_EQ((user->*m.field)(), localTime(2026, 12, 27, 10, 0));
        // Three in the morning still belongs to the day of the 27th; an hour later the check turns
        // true.
        eng::Clock::useVirtual(localTime(2026, 12, 28, 3, 0));
        EXPECT_FALSE((user->*m.check)());
        eng::Clock::useVirtual(localTime(2026, 12, 28, 4, 0));
        EXPECT_TRUE((user->*m.check)());
        // A value saved by an earlier run counts; one that does not parse reads as 0.
        settings->setStringForKey(m.key, "2026-12-28 05:00:00");
        // The check goes by the stored text, not by the field from the last save: 05:00 on the
        // 28th and the clock's 04:00 share a game day.
        EXPECT_FALSE((user->*m.check)());
        settings->setStringForKey(m.key, "yesterday");
        EXPECT_TRUE((user->*m.load)());
        EXPECT_EQ((user->*m.field)(), 0);
        EXPECT_TRUE((user->*m.check)());
        settings->setStringForKey(m.key, "");
        (user->*m.save)();
        // Saving has overwritten the blank text, so it is blanked again. An empty text counts as
        // not saved: load returns false and the field keeps the last saved time instead of
        // dropping to 0.
        settings->setStringForKey(m.key, "");
        EXPECT_FALSE((user->*m.load)());
        EXPECT_EQ((user->*m.field)(), localTime(2026, 12, 28, 4, 0));
    }
}
