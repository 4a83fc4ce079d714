/*
 * Loads the friend-point summon result layout and purges the scene when it exits.
 */
#include "cards/kvFPSummonResultScene.h"

#include "framework/kvSceneLoads.h"

void kvFPSummonResultScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SUM_FRESULT_LAYER", "SCENE_SUM_FRESULT.ccbi");
}

void kvFPSummonResultScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
