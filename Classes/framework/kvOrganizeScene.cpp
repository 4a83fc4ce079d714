/*
 * Builds the organize screen through the shared card-screen loader and purges on exit.
 */
#include "framework/kvOrganizeScene.h"

#include "framework/kvSceneLoads.h"

void kvOrganizeScene::initScene(void*) {
    screenView_ = kvSceneLoads::loadCardScreen(this, "ORGA_LAYER", "SCENE_CARD_ORGA.ccbi");
}

void kvOrganizeScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
