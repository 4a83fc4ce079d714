/*
 * Loads the battle layout numbered by the scene parameter and purges it on exit.
 */
#include "framework/kvTutorialBattleScene.h"

#include "framework/kvSceneLoads.h"

#include <cstdio>
#include <cstdlib>

std::string kvTutorialBattleScene::layoutFor(int step) {
    char file[48];
    // Steps 3 and -3 share SCENE_TUTO_BATTLE_3.ccbi; step_ itself keeps the sign.
    std::snprintf(file, sizeof file, "SCENE_TUTO_BATTLE_%d.ccbi", std::abs(step));
    return file;
}

void kvTutorialBattleScene::initScene(void* param) {
    step_ = kvSceneLoads::paramInt(param);
    kvSceneLoads::load(this, "kvTutoBattleLayer", layoutFor(step_));
}

void kvTutorialBattleScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
