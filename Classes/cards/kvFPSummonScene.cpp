#include "cards/kvFPSummonScene.h"

#include "cards/kvFPSummonLayer.h"
#include "framework/kvSceneLoads.h"

void kvFPSummonScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SUM_FP_LAYER", "SCENE_SUM_FPOINT.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
    // The layout is loaded already: the same layer comes back.
    if (auto* layer = addCCBILayer<kvFPSummonLayer>("SCENE_SUM_FPOINT.ccbi"))
        layer->updateVisibility();
}

void kvFPSummonScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
