/*
 * Loads the premium result layout, or its tutorial version during the tutorial, and purges before
 * the base exit.
 */
#include "cards/kvSummonResultScene.h"

#include "data/kvPlayerStateLink.h"
#include "framework/kvSceneLoads.h"

void kvSummonResultScene::initScene(void*) {
    const char* file =
        kvPlayerStateLink::isTutorial() ? "SCENE_SUM_PRESULT_TUTO.ccbi" : "SCENE_SUM_PRESULT.ccbi";
    kvSceneLoads::load(this, "SCENE_SUM_PRESULT_LAYER", file);
}

void kvSummonResultScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
