/*
 * Fills the scene from its layout file and runs purgeFull before the base onExit.
 */
#include "cards/kvConsResultScene.h"

#include "framework/kvSceneLoads.h"

void kvConsResultScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_CARD_RECONS_LAYER", "SCENE_CARD_RECONS.ccbi");
}

void kvConsResultScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
