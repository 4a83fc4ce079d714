#include "CardMenuEnv.h"

#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/kvSceneChangeMgr.h"

#include <gtest/gtest.h>

CardMenuEnv::CardMenuEnv() {
    startFirstScene();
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
