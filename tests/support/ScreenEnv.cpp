/*
 * Drives the game's scenes and popups for a test, with PlayerEnv supplying the account and servers
 * and AppHarness supplying frames, time and taps. Scene and popup queries go to the game's
 * singletons, so they are static and see whatever is current.
 */
#include "support/ScreenEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"

#include "eng/node/MenuItem.h"
#include "eng/node/TextLabel.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

HarnessConfig configAt(const char* localNow) {
    if (!localNow)
        return HarnessConfig::atRealTime();
    HarnessConfig config;
    config.startLocalTime = localNow;
    return config;
}

// A label with an empty text gives "", so only a missing label yields none.
std::string textOf(eng::TextLabel* label, const char* none) {
    return label ? label->getString() : none;
}

} // namespace

ScreenEnv::ScreenEnv(const char* localNow) : ScreenEnv(configAt(localNow)) {}

// Members are built in declared order: env resets the clock to the system's before harness sets up
// its own, and on the way out harness goes first.
ScreenEnv::ScreenEnv(HarnessConfig config) : harness(std::move(config)) {
    env.box.useGameResources();
    harness.fitDesignBox();
}

ScreenEnv::~ScreenEnv() {
    // Runs before the members are destroyed, while harness and env still stand.
    closePopup();
}

void ScreenEnv::startFirstScene() {
    kvSceneChangeMgr::instance()->startFirstScene();
    harness.step();
}

int ScreenEnv::scene() {
    return kvSceneChangeMgr::instance()->getCurrentSceneType();
}

std::string ScreenEnv::popupTitle(const char* none) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup ? textOf(popup->getTitleLabel(), none) : none;
}

std::string ScreenEnv::popupContents(const char* none) {
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    return popup ? textOf(popup->getContentsLabel(), none) : none;
}

void ScreenEnv::answerPopup(bool yes) {
    harness.advance(0.3);
    kvCommonPopupLayer* popup = kvPopUpMgr::instance()->getCurrentPopup();
    // A failed ASSERT leaves only this method; the calling test goes on with the failure recorded.
    ASSERT_NE(popup, nullptr);
    eng::MenuItem* item = yes ? popup->getYesButton() : popup->getNoButton();
    ASSERT_NE(item, nullptr);
    harness.tapNode(item);
    harness.step();
}

void ScreenEnv::closePopup() {
    kvPopUpMgr::instance()->cleanupPopup();
}

std::string ScreenEnv::serverLog() const {
    return GameDataSandbox::readFile(env.box.root() + "server.log");
}

std::string ScreenEnv::fixturesWith(const std::map<std::string, std::string>& answers) const {
    return answers.empty() ? ""
                           : GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers);
}

void ScreenEnv::signIn(const std::string& fixturesDir, bool anyClock, bool loadCards) {
    env.startGameServer(fixturesDir, anyClock);
    // The first failure skips the remaining steps; the caller must check for it before relying on
    // the account.
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    if (loadCards) {
        ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
    }
}
