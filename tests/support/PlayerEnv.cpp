/*
 * Puts the process-wide state a player test depends on (time zone, clock, settings, singletons,
 * deployment file) into a known condition, and resets it at the end. The constructor leaves the
 * client pointed at a placeholder address; startGameServer() or startCanned() then starts a server
 * and points the client at it through pointAt(). Because this state is global, the lifetimes of
 * two PlayerEnv objects must not overlap.
 */
#include "support/PlayerEnv.h"

#include "HostPlatform.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkMgr.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "eng/storage/Settings.h"
#include "eng/time/Clock.h"
#include "social/kvUserHelperMgr.h"
#include "support/DeploymentFile.h"
#include "world/kvAttendRewardMgr.h"
#include "world/kvBannerMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvNoticeMgr.h"
#include "world/kvRewardMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The login answers fill these models; every test starts them empty.
void emptyLoginModels() {
    kvNoticeMgr::Instance()->Clear();
    kvBannerMgr::Instance()->clearBannerItems();
    kvAttendRewardMgr::Instance()->Clear();
    kvEventMgr* events = kvEventMgr::Instance();
    events->clearAreaEvent();
    events->clearSPAreaEvent();
    events->clearSummonEvent();
    kvUserHelperMgr::Instance()->resetUsedHelper();
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvRewardMgr::Instance()->reset();
}

} // namespace

PlayerEnv::PlayerEnv() {
    // The fixture times are Tokyo times, whatever zone the test program was started in.
    if (const char* zone = std::getenv("TZ"))
        savedZone_ = zone;
    else
        savedZone_.reset();
    ::setenv("TZ", "Asia/Tokyo", 1);
    ::tzset();
    eng::Clock::useSystem();
    eng::Settings::resetInstance();
    ca = createTestCa(box.root() + "ca");
    EXPECT_EQ(host::HostPlatform::boot(), JNI_VERSION_1_6);
    host::HostTessel::instance().setDeviceFolder(box.writable());
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey(kvNetworkMgr::kCaFileKey, ca.caCert);
    settings->setStringForKey("UniqueID", "1001");
    settings->setStringForKey("CharID", "2001");
    pointAt("https://127.0.0.1:1/Vostrel");
    kvCharStatus::DeleteAll();
    kvStageInfoFromNetwork::Instance()->reset();
    emptyLoginModels();
}

// The servers go first, while the sandbox that holds their log and certificates still exists: box
// and ca are members and outlive this body.
PlayerEnv::~PlayerEnv() {
    canned.reset();
    server.reset();
    kvUserStatus::DeleteInstance();
    kvCharStatus::DeleteAll();
    emptyLoginModels();
    eng::Settings::resetInstance();
    eng::Clock::useSystem();
    // An unset TZ and an empty one differ, hence the optional.
    if (savedZone_)
        ::setenv("TZ", savedZone_->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

void PlayerEnv::pointAt(const std::string& gameBase) {
    EXPECT_TRUE(installDeploymentFile(box.root() + "deployment.json", gameBase, kKey));
    // Dropped so that nothing kept from the former address carries over to the next Instance().
    kvUserStatus::DeleteInstance();
}

GameServerProcess& PlayerEnv::startGameServer(const std::string& fixturesDir, bool anyClock) {
    GameServerConfig config;
    // 2^40 seconds is some 34,800 years, so the skew check lets a distant virtual clock pass.
    if (anyClock)
        config.maxClockSkewSeconds = 1L << 40;
    if (!fixturesDir.empty())
        config.fixturesDir = fixturesDir;
    config.certFile = ca.serverCert;
    config.keyFile = ca.serverKey;
    config.signingKey = kKey;
    config.logFile = box.root() + "server.log";
    server = std::make_unique<GameServerProcess>(config);
    pointAt(server->gameBase());
    eng::Settings::getInstance()->setStringForKey(kvUserStatus::kPurchaseBaseKey, server->purchaseBase());
    // Runs last, once the game and purchase addresses are both stored.
    EXPECT_TRUE(kvUserStatus::Instance()->processGameConfig());
    return *server;
}

TlsTestServer& PlayerEnv::startCanned() {
    canned = std::make_unique<TlsTestServer>(ca.serverCert, ca.serverKey);
    EXPECT_TRUE(canned->start());
    pointAt(canned->baseUrl() + "/V");
    return *canned;
}

// Needs startCanned() first. The path follows the base, so "/login" is served as "/V/login".
void PlayerEnv::answer(const std::string& path, const std::string& body) {
    canned->setResponse("/V" + path, {200, body, 0});
}

// Counts the log lines that begin with the name, whatever follows it.
int PlayerEnv::zeltInits() const {
    int n = 0;
    for (const std::string& line : activity.log)
        n += line.rfind("callback_zeltInit", 0) == 0 ? 1 : 0;
    return n;
}

// Reads the fields in the zone of TZ, which is Tokyo while a PlayerEnv lives. mktime() wants years
// from 1900 and months from 0, so March 2014 becomes 114 and 2; the negative tm_isdst lets it work
// out daylight saving itself.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}
