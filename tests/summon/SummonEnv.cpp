/*
 * Drives a signed-in player through the summon screens: it starts or replaces the game server,
 * changes scenes, finds buttons and adjusts the player singletons. Call login before the balance
 * and slot setters, since they work from the player's current points and cards. restartServer
 * swaps the server and does not sign in again.
 */
#include "SummonEnv.h"

#include "cards/kvCardFullPopupLayer.h"
#include "data/USER_INFO.h"
#include "data/kvUserCardMgr.h"
#include "data/kvUserStatus.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "support/TestImages.h"

#include "eng/node/MenuItem.h"
#include "eng/storage/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

SummonEnv::SummonEnv() {
    startFirstScene();
}

void SummonEnv::login(const std::map<std::string, std::string>& answers) {
    signIn(fixturesWith(answers));
}

void SummonEnv::restartServer(const std::map<std::string, std::string>& answers) {
    // The old server is dropped before its answers are deleted and written anew, so it does not
    // run while they change.
    env.server.reset();
    std::filesystem::remove_all(env.box.root() + "fixtures");
    env.startGameServer(GameServerProcess::fixturesWithAnswers(env.box.root() + "fixtures", answers));
}

void SummonEnv::goTo(int scene) {
    kvSceneChangeMgr::instance()->changeScene(scene, nullptr, false, 0, true);
    harness.advance(0.2);
}

bool SummonEnv::cardBoxPopup() const {
    return dynamic_cast<kvCardFullPopupLayer*>(kvPopUpMgr::instance()->getCurrentPopup()) != nullptr;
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

void SummonEnv::setBalance(int voz, int friendPoints) {
    USER_INFO user;
    kvUserStatus* player = kvUserStatus::Instance();
    player->getUserInfo(user);
    player->voz() = voz;
    // The call takes an amount to add, so the difference is passed: from 500 held to 199 wanted it
    // is -301.
    player->AddFriendPoint(friendPoints - user.friendPoint);
}

void SummonEnv::setSlotsToCards(int extra) {
    // With -1 there is one slot fewer than the cards owned now; cards gained later are not
    // counted.
    kvUserStatus::Instance()->setCardSlot(ownedCards() + extra);
}

int SummonEnv::ownedCards() const {
    return kvUserCardMgr::Instance()->getCardCount();
}
