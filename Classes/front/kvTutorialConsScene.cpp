/*
 * Fills the scene from one layout, ignoring the parameter, and purges it on exit.
 */
#include "front/kvTutorialConsScene.h"

#include "framework/kvSceneLoads.h"

void kvTutorialConsScene::initScene(void*) {
    kvSceneLoads::load(this, "TUTO_CARD_CONS_LAYER", "SCENE_CARD_CONS_TUTO.ccbi");
}

void kvTutorialConsScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
