/*
 * Loads the scenario layout into the scene and purges when it is left.
 */
#include "world/kvDramaScene.h"

#include "framework/kvSceneLoads.h"

void kvDramaScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SCENARIO_LAYER", "SCENE_SCENARIO.ccbi");
}

void kvDramaScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
