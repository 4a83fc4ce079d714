/*
 * Checks the player state kept in kvUserStatus: addresses and key from the configuration, stamina,
 * login time and the values that answers store there. Times are tested with a virtual clock that
 * the tests set and advance themselves. That clock is shared by the process, so a test that sets
 * it returns to the system clock at its end. The pointer to the state is fetched after the client
 * has been pointed at its server, because pointing it elsewhere drops the old instance.
 */
#include "NetClientEnv.h"

#include "data/kvException.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "support/TlsTestServer.h"

#include <json/json.h>

#include <gtest/gtest.h>

namespace {

// Builds a time in the machine's own time zone, so the tests that compare local hours give the
// same result wherever they run.
std::time_t localTime(int year, int month, int day, int hour, int minute) {
    std::tm tm{};
    // The structure counts years from 1900 and months from 0, hence the two subtractions.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// How often the credentials were handed to the service library.
int zeltInits(NetClientEnv& env) {
    // Counts log lines that begin with the callback's name; rfind with position 0 matches only at
    // the start of a line.
    int n = 0;
    for (const std::string& line : env.activity.log)
        n += line.rfind("callback_zeltInit", 0) == 0 ? 1 : 0;
    return n;
}

} // namespace

TEST(NetClientPlayerState, ConfigurationNamesBasesKeyAndCredentials) {
    NetClientEnv env;
    GameServerProcess& server = env.startServer();
    kvUserStatus* user = kvUserStatus::Instance();
    EXPECT_EQ(user->getSigningKey(), "");
    env.configure();
    EXPECT_EQ(user->getGameServerBase(), server.gameBase());
    EXPECT_EQ(user->getContentBase(), "https://127.0.0.1:9/content/");
    CONFIG_INFO config;
    user->getGameConfig(config);
    EXPECT_EQ(config.couponFunction, 1);
    EXPECT_EQ(config.guestLoginFunction, 0);
    EXPECT_EQ(config.purchaseBase, server.purchaseBase());
    ASSERT_TRUE(env.activity.serviceInitialised);
    // The lengths match the deployment file of the environment: "ORIGIN-credential-1" has 19
    // characters and the signing key in second place has 26.
    EXPECT_EQ(env.activity.credentialLengths(), (std::array<std::size_t, 4>{19, 26, 19, 19}));
    EXPECT_EQ(zeltInits(env), 1);
    // Later requests are signed with the chosen key and accepted.
    ASSERT_TRUE(kvNetworkSender::Instance()->SendGetCardList("1001"));

    // An answer naming a base of another scheme, or no object at all, is unreadable; nothing changes.
    Json::Value plain = kvNetworkMgr::Instance()->getResponseData();
    // The card list request has replaced the manager's data, so the configuration is fetched again
    // before it is copied.
    ASSERT_TRUE(kvNetworkSender::Instance()->SendVersionCheckNew(2, "2.6.0", "ORIGIN"));
    Json::Value answer = kvNetworkMgr::Instance()->getResponseData();
    for (const char* key : {"Domain", "CDN_ADDRESS"}) {
        // A fresh copy for each pass, so just one of the two addresses is wrong at a time.
        Json::Value bad = answer;
        bad[key] = "http://127.0.0.1:1/Vostrel";
        bad["TS_Type"] = "QA";
        EXPECT_THROW(user->processGameConfig(bad), kvException);
    }
    EXPECT_THROW(user->processGameConfig(Json::Value("text")), kvException);
    // The exceptions came before anything was stored: the base is still the server's.
    EXPECT_EQ(user->getGameServerBase(), server.gameBase());
    EXPECT_EQ(user->getSigningKey(), NetClientEnv::kKey);
    // Every configuration check starts the service library again with the chosen set.
    user->processGameConfig(answer);
    // One start from configure() and one from the line above; the three rejected answers added
    // none.
    EXPECT_EQ(zeltInits(env), 2);
}

TEST(NetClientPlayerState, StaminaIsCappedAndStartsRegeneratingBelowTheMaximum) {
    NetClientEnv env;
    eng::Clock::useVirtual(1798333200);
    kvUserStatus* user = kvUserStatus::Instance();
    // The call returns a reference, so the maximum can be set directly.
    user->maxStamina() = 20;
    user->SetStamina(30);
    // 30 is cut to the maximum of 20, and at the maximum no regeneration time is kept.
    EXPECT_EQ(user->getStamina(), 20);
    EXPECT_EQ(user->getStaminaTime(), 0);
    // The step is in nanoseconds, so this is five seconds: 1798333200 becomes 1798333205 below.
    eng::Clock::advance(5'000'000'000LL);
    user->SetStamina(12);
    EXPECT_EQ(user->getStamina(), 12);
    EXPECT_EQ(user->getStaminaTime(), 1798333205);
    eng::Clock::advance(5'000'000'000LL);
    user->SetStamina(10);
    // Falling further while already below the maximum keeps the first start time, so spending
    // stamina does not restart the wait.
    EXPECT_EQ(user->getStaminaTime(), 1798333205);
    eng::Clock::useSystem();
}

TEST(NetClientPlayerState, ShortLoginStoresItsLocalTimeAndSaleStoresGold) {
    NetClientEnv env;
    TlsTestServer server(env.ca.serverCert, env.ca.serverKey);
    ASSERT_TRUE(server.start());
    env.pointAt(server.baseUrl() + "/V", "");
    server.setResponse("/V/account/account.php", {200, R"({"ServerResult": "1", "ResponseData": [[]]})", 0});
    server.setResponse("/V/card/sell.php", {200, R"({"ServerResult": "1", "ResponseData": ["123456"]})", 0});
    server.setResponse("/V/battle/continue_count.php",
                       {200, R"({"ServerResult": "1", "ResponseData": ["3"]})", 0});
    // A date with single digits throughout, to show below that the parts are not padded.
    eng::Clock::useVirtual(localTime(2014, 7, 3, 9, 5));
    kvNetworkSender& sender = *kvNetworkSender::Instance();
    ASSERT_TRUE(sender.SendLogin("1001", "2001"));
    // Year, month, day, hour and minute are simply joined: 2014, 7, 3, 9 and 5.
    EXPECT_EQ(eng::Settings::getInstance()->getStringForKey("lastLogin"), "20147395");
    ASSERT_TRUE(sender.SendSellCard("1001", {5}));
    // The answer's single number is taken as the new amount of gold.
    EXPECT_EQ(kvUserStatus::Instance()->gold(), 123456);
    ASSERT_TRUE(sender.SendRequestContinueBattleCount("1001", "2001"));
    EXPECT_EQ(kvUserStatus::Instance()->continueCount(), 3);
    EXPECT_TRUE(sender.SendStartBattle("1001", "2001", 1101));
    EXPECT_EQ(sender.getLastResultCode(), 1);
    // Login, sale and continue count make three requests. Starting a battle succeeded with result
    // 1 but sent nothing.
    EXPECT_EQ(server.requests().size(), 3u);
    eng::Clock::useSystem();
}

TEST(NetClientPlayerState, GameDayChangesAtFourInTheMorning) {
    NetClientEnv env;
    kvUserStatus* user = kvUserStatus::Instance();
    // Each row gives a login time, a later time and whether a new login is due. From 5:00 to 3:59
    // the next day it is not, one minute later it is. A login at 2:00 still belongs to the day
    // before. Across the end of the year the answer is true even though no four o'clock lies
    // between 23:00 and 1:00.
    const struct {
        std::time_t login, now;
        bool relogin;
    } cases[] = {
        {localTime(2026, 12, 27, 3, 0), localTime(2026, 12, 27, 4, 0), true},
        {localTime(2026, 12, 27, 4, 0), localTime(2026, 12, 27, 23, 0), false},
        {localTime(2026, 12, 27, 5, 0), localTime(2026, 12, 28, 3, 59), false},
        {localTime(2026, 12, 27, 5, 0), localTime(2026, 12, 28, 4, 0), true},
        {localTime(2026, 12, 27, 2, 0), localTime(2026, 12, 28, 1, 0), true},
        {localTime(2026, 12, 31, 23, 0), localTime(2027, 1, 1, 1, 0), true},
        {localTime(2026, 12, 27, 5, 0), localTime(2026, 12, 29, 5, 0), true},
    };
    for (const auto& c : cases) {
        // The clock is set first because SaveLoginTime takes the current time from it.
        eng::Clock::useVirtual(c.login);
        user->SaveLoginTime();
        EXPECT_EQ(user->getLoginTime(), c.login);
        // Moves to the later time without saving, so the check compares it with the stored login.
        eng::Clock::useVirtual(c.now);
        EXPECT_EQ(user->CheckRelogin(), c.relogin)
            << kvDateTime(c.login).c_str() << " -> " << kvDateTime(c.now).c_str();
    }
    eng::Clock::useSystem();
}
