/*
 * Fills the scene from its layout plus a tutorial-dependent menu bar, and purges before the base
 * exit.
 */
#include "front/kvETCScene.h"

#include "framework/kvSceneLoads.h"

void kvETCScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_ETC_BGLAYER", "SCENE_ETC.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvETCScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
