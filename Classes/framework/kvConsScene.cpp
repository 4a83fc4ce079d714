/*
 * Loads its card screen on initScene and calls purgeFull before the base exit.
 */
#include "framework/kvConsScene.h"

#include "framework/kvSceneLoads.h"

void kvConsScene::initScene(void*) {
    screenView_ = kvSceneLoads::loadCardScreen(this, "SCENE_CARD_CONS_LAYER", "SCENE_CARD_CONS.ccbi");
}

void kvConsScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
