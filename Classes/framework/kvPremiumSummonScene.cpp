/*
 * Loads the premium summon layout, then the menu bar through the shared scene loader, and purges
 * on exit.
 */
#include "framework/kvPremiumSummonScene.h"

#include "framework/kvSceneLoads.h"

void kvPremiumSummonScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SUM_PREMIUM_LAYER", "SCENE_SUM_PREMIUM.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvPremiumSummonScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
