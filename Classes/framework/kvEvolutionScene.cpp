/*
 * Loads its card screen on initScene and calls purgeFull before the base scene's exit.
 */
#include "framework/kvEvolutionScene.h"

#include "framework/kvSceneLoads.h"

void kvEvolutionScene::initScene(void*) {
    screenView_ = kvSceneLoads::loadCardScreen(this, "SCENE_CARD_EVOL_LAYER", "SCENE_CARD_EVOL.ccbi");
}

void kvEvolutionScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
