/*
 * Each initScene leaves a root class name pending before adding its layout, and the battle purges
 * before the engine's own scene exit.
 */
#include "framework/kvScenes.h"

#include "framework/kvCCBLayer.h"

void kvSceneLogoScene::initScene(void*) {
    setPendingRootName("SCENE_LOGO_LAYER");
    addCCBILayer<kvCCBLayer>("SCENE_LOGO.ccbi");
}

void kvHomeScene::initScene(void*) {
    setPendingRootName("homeLayer");
    layer_ = addCCBILayer<kvCCBLayer>("SCENE_HOME.ccbi");
}

void kvBattleScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
