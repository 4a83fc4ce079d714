/*
 * Loads the credits layout, then the menu bar, and purges on exit.
 */
#include "front/kvCreditScene.h"

#include "framework/kvSceneLoads.h"

void kvCreditScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_ETC_CREDIT_LAYER", "SCENE_ETC_CREDIT.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvCreditScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
