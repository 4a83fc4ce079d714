/*
 * Loads the character selection layout as a scene and purges it on exit.
 */
#include "front/kvCharSelectScene.h"

#include "framework/kvSceneLoads.h"

void kvCharSelectScene::initScene(void*) {
    kvSceneLoads::load(this, "kvCharSelectLayer", "SCENE_CHA_SELECT.ccbi");
}

void kvCharSelectScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
