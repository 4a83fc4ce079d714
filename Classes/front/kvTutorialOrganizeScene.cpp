/*
 * Fills the scene from one layout, ignoring the parameter, and purges it on exit.
 */
#include "front/kvTutorialOrganizeScene.h"

#include "framework/kvSceneLoads.h"

void kvTutorialOrganizeScene::initScene(void*) {
    kvSceneLoads::load(this, "ORGA_TUTO_LAYER", "SCENE_CARD_ORGA_TUTO.ccbi");
}

void kvTutorialOrganizeScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
