#include "CardMenuEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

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

CardMenuEnv::CardMenuEnv() : harness(nowConfig()) {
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

CardMenuEnv::~CardMenuEnv() {
    kvPopUpMgr::instance()->cleanupPopup();
}

void CardMenuEnv::login(const std::map<std::string, std::string>& answers, bool loadCards) {
    env.startGameServer(
        answers.empty() ? "" : GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers));
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    if (loadCards) {
        ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
    }
}

void CardMenuEnv::goTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, true);
    harness.advance(0.5);
}

int CardMenuEnv::scene() const {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

std::string CardMenuEnv::popupText() const {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    if (!popup || !popup->getContentsLabel())
        return "";
    return popup->getContentsLabel()->getString();
}
