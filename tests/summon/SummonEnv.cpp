#include "SummonEnv.h"

#include "cards/kvCardFullPopupLayer.h"
#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "support/TestImages.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

// The stand-in server refuses requests stamped far from its own clock.
HarnessConfig nowConfig() {
    HarnessConfig config;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    config.startLocalTime = text;
    return config;
}

} // namespace

SummonEnv::SummonEnv() : harness(nowConfig()) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
    files->addPackageSubfolder("data/");
    files->addSearchPath(env.box.writable(), true);
    std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), env.box.writable() + "gamedata.sqlite",
                               std::filesystem::copy_options::overwrite_existing);
    harness.fitDesignBox();
    kvSceneChangeMgr::instance()->startFirstScene();
    harness.step();
}

SummonEnv::~SummonEnv() {
    kvPopUpMgr::instance()->cleanupPopup();
}

void SummonEnv::login(const std::map<std::string, std::string>& answers) {
    env.startGameServer(
        answers.empty() ? "" : GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers));
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
}

void SummonEnv::restartServer(const std::map<std::string, std::string>& answers) {
    env.server.reset();
    std::filesystem::remove_all(env.box.root() + "fixtures");
    env.startGameServer(GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers));
}

void SummonEnv::goTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, false, 0, true);
    harness.advance(0.2);
}

int SummonEnv::scene() const {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

std::string SummonEnv::popupText() const {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup || !popup->getContentsLabel())
        return "";
    return popup->getContentsLabel()->getString();
}

bool SummonEnv::cardBoxPopup() const {
    return dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()) != nullptr;
}

void SummonEnv::answerPopup(bool yes) {
    harness.advance(0.3);
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(popup, nullptr);
    eng::MenuItem* item = yes ? popup->getYesButton() : popup->getNoButton();
    ASSERT_NE(item, nullptr);
    harness.tapNode(item);
    harness.step();
}

eng::MenuItem* SummonEnv::button(const std::string& member) const {
    return dynamic_cast<eng::MenuItem*>(harness.findByLayoutName(member));
}

void SummonEnv::writeBanners(int n) {
    const std::string cache = eng::FileUtils::getInstance()->getCachePath();
    for (int i = 1; i <= n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "PG_Banner_%02d.png", i);
        testimages::writePng(cache + name, 560, 200);
    }
}

std::string SummonEnv::serverLog() const {
    return GameDataSandbox::readFile(env.box.root() + "server.log");
}

void SummonEnv::setBalance(int voz, int friendPoints) {
    USER_INFO user;
    kvUserStatus* player = kvUserStatus::Instance();
    player->getUserInfo(user);
    player->voz() = voz;
    player->AddFriendPoint(friendPoints - user.friendPoint);
}

void SummonEnv::setSlotsToCards(int extra) {
    kvUserStatus::Instance()->setCardSlot(ownedCards() + extra);
}

int SummonEnv::ownedCards() const {
    return kvUserCardMgr::Instance()->getCardCount();
}
