/*
 * Loads its layout first, then the menu bar, and calls purgeFull before the base exit.
 */
#include "framework/kvFPSummonScene.h"

#include "framework/kvSceneLoads.h"

void kvFPSummonScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SUM_FP_LAYER", "SCENE_SUM_FPOINT.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvFPSummonScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
