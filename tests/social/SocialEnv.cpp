#include "SocialEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvDateTime.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

// The stand-in server refuses requests stamped far from its own clock: without a given time the
// virtual clock starts at the real one.
HarnessConfig configAt(const char* localNow) {
    HarnessConfig config;
    if (localNow) {
        config.startLocalTime = localNow;
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        ::localtime_r(&now, &tm);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
        config.startLocalTime = text;
    }
    return config;
}

} // namespace

SocialEnv::SocialEnv(const char* localNow) : harness(configAt(localNow)) {
    // The game's resources (layouts under "data/", the image list) with the built database.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    files->addPackageSubfolder("data/");
    files->addSearchPath(env.box.writable(), true);
    std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), env.box.writable() + "gamedata.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    harness.fitDesignBox();
    kvSceneChangeMgr::instance()->startFirstScene();
    harness.step();
    kvUserHelperMgr::Instance()->reset();
}

SocialEnv::~SocialEnv() {
    kvPopUpMgr::instance()->cleanupPopup();
    kvUserHelperMgr::Instance()->reset();
}

void SocialEnv::loginToServer(const std::string& fixturesDir) {
    env.startGameServer(fixturesDir);
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
}

std::time_t SocialEnv::local(const char* text) {
    return kvDateTime(std::string(text)).getTime();
}

FriendInfo friendRow(const std::string& id, const std::string& dateA, const std::string& dateB) {
    FriendInfo f;
    f.accountId = id;
    f.nickname = "N" + id;
    f.firstTime = dateA;
    f.secondTime = dateB;
    return f;
}

void addFriend(const std::string& id, const std::string& lastLogin, short level) {
    FriendInfo row = friendRow(id, lastLogin);
    row.level = level;
    kvUserFriendsMgr::Instance()->onFriendInfoUpdate(&row);
}

void setStrangers(const std::vector<std::string>& ids) {
    kvUserHelperMgr* helpers = kvUserHelperMgr::Instance();
    helpers->onHelperInfoBegin(static_cast<int>(ids.size()));
    for (const std::string& id : ids) {
        HelperInfo row;
        static_cast<FriendInfo&>(row) = friendRow(id);
        helpers->onHelperInfoUpdate(&row);
    }
}
