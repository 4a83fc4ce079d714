#include "QuestEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "social/kvUserHelperMgr.h"
#include "world/kvEventMgr.h"
#include "world/kvMoveAreaLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

namespace {

// The stand-in server refuses requests stamped far from its own clock.
HarnessConfig configNow() {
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

QuestEnv::QuestEnv() : harness(configNow()) {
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

QuestEnv::~QuestEnv() {
    kvPopUpMgr::instance()->cleanupPopup();
    kvUserHelperMgr::Instance()->reset();
}

void QuestEnv::enterMap(const std::string& fixturesDir) {
    env.startGameServer(fixturesDir);
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, true);
    harness.advance(0.5);
    ASSERT_NE(layer(), nullptr);
}

kvMoveAreaLayer* QuestEnv::layer() const {
    return kvMoveAreaLayer::getLiveLayer();
}

int QuestEnv::scene() const {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

std::string QuestEnv::popupTitle() const {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup || !popup->getTitleLabel())
        return "";
    return popup->getTitleLabel()->getString();
}

std::string QuestEnv::popupContents() const {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup || !popup->getContentsLabel())
        return "";
    return popup->getContentsLabel()->getString();
}

void QuestEnv::confirmPopup() {
    // Its buttons answer once the popup has opened.
    harness.advance(0.3);
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(popup, nullptr);
    harness.tapNode(popup->getYesButton());
    harness.step();
}

void QuestEnv::alter(const std::string& sql) {
    env.box.alterDatabase(sql);
}

int QuestEnv::localDay(int offsetDays) {
    const std::time_t at = std::time(nullptr) + static_cast<std::time_t>(offsetDays) * 86400;
    std::tm tm{};
    ::localtime_r(&at, &tm);
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

void QuestEnv::addRunningAreaEvent(int kind, int area) {
    kvEventMgr::Instance()->addAreaEvent(localDay(-1), localDay(1), 0, 24, kind, area);
}
