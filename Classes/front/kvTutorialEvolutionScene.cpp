/*
 * Fills the scene from the evolution pages' layout, ignoring the parameter, and purges on exit.
 */
#include "front/kvTutorialEvolutionScene.h"

#include "framework/kvSceneLoads.h"

void kvTutorialEvolutionScene::initScene(void*) {
    kvSceneLoads::load(this, "TUTO_CARD_EVOL_LAYER", "SCENE_CARD_EVOL_TUTO.ccbi");
}

void kvTutorialEvolutionScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
