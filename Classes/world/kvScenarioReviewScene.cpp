/*
 * Loads the story review layout and then the menu bar. Scroll bars wait until the layout is
 * loaded, since they need its bound list.
 */
#include "world/kvScenarioReviewScene.h"

#include "framework/kvSceneLoads.h"
#include "world/kvScenarioReviewLayer.h"

void kvScenarioReviewScene::initScene(void*) {
    kvCCBLayer* root = kvSceneLoads::load(this, "SCENE_SCENARIO_REVIEW_LAYER", "SCENE_SCENARIO_REVIEW.ccbi");
    if (auto* layer = dynamic_cast<kvScenarioReviewLayer*>(root))
        layer->setScrollBars();
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvScenarioReviewScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
