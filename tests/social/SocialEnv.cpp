/*
 * Sets up and clears the state that tests of the social screens share, and feeds friend and helper
 * rows to the singleton managers through their own update calls. The helper manager outlives a
 * test, so it is reset at both ends. Signing in is a separate step.
 */
#include "SocialEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvDateTime.h"
#include "social/kvUserFriendsMgr.h"
#include "social/kvUserHelperMgr.h"

#include <gtest/gtest.h>

#include <ctime>

SocialEnv::SocialEnv(const char* localNow) : ScreenEnv(localNow) {
    startFirstScene();
    kvUserHelperMgr::Instance()->reset();
}

SocialEnv::~SocialEnv() {
    closePopup();
    kvUserHelperMgr::Instance()->reset();
}

void SocialEnv::loginToServer(const std::string& fixturesDir) {
    env.startGameServer(fixturesDir);
    // Login comes before the character record. A failed ASSERT leaves only this function, so the
    // calling test runs on.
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
        // Only the FriendInfo part is filled; what HelperInfo adds stays as constructed.
        static_cast<FriendInfo&>(row) = friendRow(id);
        helpers->onHelperInfoUpdate(&row);
    }
}
