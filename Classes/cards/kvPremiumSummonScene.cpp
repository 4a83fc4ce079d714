#include "cards/kvPremiumSummonScene.h"

#include "cards/kvPremiumSummonLayer.h"
#include "framework/kvSceneLoads.h"

void kvPremiumSummonScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SUM_PREMIUM_LAYER", "SCENE_SUM_PREMIUM.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
    // The layout is loaded already: the same layer comes back.
    if (auto* layer = addCCBILayer<kvPremiumSummonLayer>("SCENE_SUM_PREMIUM.ccbi"))
        layer->updateVisibility();
}

void kvPremiumSummonScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
