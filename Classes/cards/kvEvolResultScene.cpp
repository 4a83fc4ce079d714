/*
 * Loads the card re-evolution layout into the scene and calls purgeFull before the engine's own
 * exit.
 */
#include "cards/kvEvolResultScene.h"

#include "framework/kvSceneLoads.h"

void kvEvolResultScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_CARD_REEVOL_LAYER", "SCENE_CARD_REEVOL.ccbi");
}

void kvEvolResultScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
