#include "HomeEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "front/kvHomeLayer.h"
#include "front/kvHomeScene.h"
#include "front/kvMenuBarLayer.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"
#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

HomeEnv::HomeEnv(HarnessConfig config) : harness(config) {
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

HomeEnv::~HomeEnv() {
    kvPopUpMgr::instance()->cleanupPopup();
}

void HomeEnv::login(const std::map<std::string, std::string>& answers) {
    env.startGameServer(
        answers.empty() ? "" : GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers),
        true);
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
}

void HomeEnv::goTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, true, 0.2f, true);
    harness.advance(0.3);
}

void HomeEnv::enterHome() {
    goTo(SCENE_HOME);
    harness.advance(0.25); // the entry timeline is 0.5 s long
}

int HomeEnv::scene() const {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

kvHomeLayer* HomeEnv::home() const {
    auto* scene = dynamic_cast<kvHomeScene*>(harness.runningScene());
    return scene ? scene->getLayer() : nullptr;
}

kvMenuBarLayer* HomeEnv::bar() const {
    return harness.findFirst<kvMenuBarLayer>();
}

kvCommonPopupLayer* HomeEnv::popup() const {
    return kvPopUpMgr::instance()->getCurrentPopup();
}

std::string HomeEnv::popupTitle() const {
    kvCommonPopupLayer* p = popup();
    return p && p->getTitleLabel() ? p->getTitleLabel()->getString() : "";
}

std::string HomeEnv::popupText() const {
    kvCommonPopupLayer* p = popup();
    return p && p->getContentsLabel() ? p->getContentsLabel()->getString() : "";
}

void HomeEnv::tapYes() {
    ASSERT_NE(popup(), nullptr);
    harness.advance(0.5); // its buttons work once "OPEN" has ended
    harness.tapNode(popup()->getYesButton());
    harness.advance(0.05);
}

void HomeEnv::tapNo() {
    ASSERT_NE(popup(), nullptr);
    harness.advance(0.5);
    harness.tapNode(popup()->getNoButton());
    harness.advance(0.05);
}

bool HomeEnv::waitForPopup(double seconds) {
    return harness.runUntil([] { return kvPopUpMgr::instance()->isPopup(); }, seconds);
}

std::string HomeEnv::serverLog() const {
    return GameDataSandbox::readFile(env.box.root() + "server.log");
}
