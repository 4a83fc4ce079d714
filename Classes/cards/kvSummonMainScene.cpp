/*
 * Loads the summon menu's layout, the tutorial one while isTutorialNum(1) holds, then the menu
 * bar, and purges before the base exit.
 */
#include "cards/kvSummonMainScene.h"

#include "data/kvPlayerStateLink.h"
#include "framework/kvSceneLoads.h"

void kvSummonMainScene::initScene(void*) {
    const char* file = kvPlayerStateLink::isTutorialNum(1) ? "SCENE_SUMMON_TUTO.ccbi" : "SCENE_SUMMON.ccbi";
    kvSceneLoads::load(this, "SCENE_SUMMON_LAYER", file);
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvSummonMainScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
