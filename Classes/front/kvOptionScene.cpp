/*
 * Loads the option layout, then the menu bar, and runs purgeFull before the base exit.
 */
#include "front/kvOptionScene.h"

#include "framework/kvSceneLoads.h"

void kvOptionScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_ETC_OPTION_LAYER", "SCENE_ETC_OPTION.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvOptionScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
