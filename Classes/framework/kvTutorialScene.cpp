/*
 * Loads the tutorial layout, keeps the dialogue number from the parameter, and purges on exit.
 */
#include "framework/kvTutorialScene.h"

#include "framework/kvSceneLoads.h"

void kvTutorialScene::initScene(void* param) {
    kvSceneLoads::load(this, "SCENE_TUTORIAL_LAYER", "SCENE_TUTORIAL.ccbi");
    dialogue_ = kvSceneLoads::paramInt(param);
}

void kvTutorialScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
