/*
 * Brings the game into a known state for a test and acts on it as a player would. Accounts come
 * from real requests to the test server: the ids go into the settings first, then login and the
 * character and card loads build on them. Scene changes and popup presses call the game's
 * singletons directly and then step the harness, so their effects can be checked on return.
 */
#include "support/NewDeviceEnv.h"

#include "data/USER_INFO.h"
#include "data/kvCharStatus.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvSceneLoads.h"

#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioBackend.h"
#include "eng/director/Director.h"
#include "eng/node/MenuItem.h"
#include "eng/sched/Scheduler.h"
#include "eng/storage/Settings.h"

#include <gtest/gtest.h>

#include <fstream>

NewDeviceEnv::NewDeviceEnv() {
    eng::Settings::getInstance()->setBoolForKey("AGREE_NOTICE_1", true);
}

void NewDeviceEnv::editDatabase(const std::string& sql) {
    GameDataSandbox::runSql(env.box.writable() + "gamedata.sqlite", sql);
}

// Writes a layout with one child and one sequence per step, both using the step's number as the
// name. With 2 steps, sequence "1" fades the first child from opacity 0 to 255 over stepLength,
// and "2" does so for the second.
void NewDeviceEnv::writeStory(const std::string& file, int steps, float stepLength) {
    std::string children, sequences;
    for (int s = 1; s <= steps; ++s) {
        const std::string n = std::to_string(s);
        children += std::string(s > 1 ? "," : "") + R"({"class": "Node", "timelines": {")" + n +
                    R"(": {"opacity": [[0, 0], [)" + std::to_string(stepLength) + ", 255]]}}}";
        sequences += std::string(s > 1 ? "," : "") + R"({"name": ")" + n + R"(", "length": )" +
                     std::to_string(stepLength) + "}";
    }
    // The stream is a temporary, so the file is flushed and closed by the end of this statement.
    // With autoplay null, no step starts until something runs it.
    std::ofstream(env.box.writable() + file)
        << R"({"layout": 1, "root": {"class": "kvCCBLayer", "size": [640, 1136], "children": [)" << children
        << R"(]}, "sequences": [)" << sequences << R"(], "autoplay": null})";
}

void NewDeviceEnv::goTo(int scene, int parameter) {
    kvSceneChangeMgr::instance()->changeScene(scene, kvSceneLoads::intParam(parameter), true, 0.2f, true);
    // 15 frames, a little more than the 0.2 seconds passed to the scene change.
    harness.advance(0.25);
}

std::string NewDeviceEnv::label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

void NewDeviceEnv::pressYes() {
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(p, nullptr);
    // Calls the handler directly instead of sending a touch, so the button's position on screen
    // plays no part.
    p->pressedConfirmBtn(p->getYesButton());
    harness.step();
}

void NewDeviceEnv::pressNo() {
    kvCommonPopupLayer* p = kvPopUpMgr::instance()->getCurrentPopup();
    ASSERT_NE(p, nullptr);
    // A popup without this button fails the test here instead of passing null to the handler.
    ASSERT_NE(p->getNoButton(), nullptr);
    p->pressedCancelBtn(p->getNoButton());
    harness.step();
}

int NewDeviceEnv::requestsTo(const std::string& path) const {
    const std::string log = serverLog();
    int n = 0;
    // Counts places where the text occurs in the log, so a path that is the beginning of a longer
    // one is counted for both.
    for (auto at = log.find(path); at != std::string::npos; at = log.find(path, at + 1))
        ++n;
    return n;
}

void NewDeviceEnv::newAccount(const std::string& kakaoId) {
    // A server that the test has already started, perhaps with its own settings, is kept.
    if (!env.server)
        env.startGameServer();
    ASSERT_TRUE(kvNetworkSender::Instance()->SendNicknameChange(kakaoId, "Newcomer"));
    // A reference to the manager's latest response, so both ids are copied into the settings
    // before login() sends its own request.
    const Json::Value& data = kvNetworkMgr::Instance()->getResponseData();
    eng::Settings* settings = eng::Settings::getInstance();
    settings->setStringForKey("UniqueID", data[0].asString());
    settings->setStringForKey("CharID", data[1].asString());
    ASSERT_TRUE(kvUserStatus::Instance()->login());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
}

void NewDeviceEnv::starterAccount() {
    newAccount();
    eng::Settings* settings = eng::Settings::getInstance();
    USER_INFO user;
    // The account id comes from the user data that the login in newAccount() filled in.
    kvUserStatus::Instance()->getUserInfo(user);
    ASSERT_TRUE(kvNetworkSender::Instance()->SendProvideGoddessCard(
        user.accountId, settings->getStringForKey("CharID", "0"), 3));
    // Logs in and loads again after the card was granted, so that the local state includes it. The
    // final check makes sure that the account is still in the tutorial.
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
    ASSERT_TRUE(kvCharStatus::Instance()->isTutorial());
}

void NewDeviceEnv::veteranAccount() {
    if (!env.server)
        env.startGameServer();
    eng::Settings* settings = eng::Settings::getInstance();
    // Fixed ids, which the server's data must contain as an account past the tutorial; the last
    // assertion checks that.
    settings->setStringForKey("UniqueID", "1001");
    settings->setStringForKey("CharID", "2001");
    ASSERT_TRUE(kvUserStatus::Instance()->fulllogin());
    ASSERT_TRUE(kvCharStatus::Instance()->getCharInfoFromNetwork());
    ASSERT_TRUE(kvUserStatus::Instance()->initCardFromNetwork());
    ASSERT_FALSE(kvCharStatus::Instance()->isTutorial());
}

eng::RecordingAudioBackend& NewDeviceEnv::audio() {
    return eng::AudioEngine::recorder();
}

float NewDeviceEnv::timeScale() {
    return eng::Director::instance()->getScheduler()->getTimeScale();
}
