/*
 * Loads the scenario review layout, then the menu bar through the shared scene loader, and purges
 * on exit.
 */
#include "framework/kvScenarioReviewScene.h"

#include "framework/kvSceneLoads.h"

void kvScenarioReviewScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_SCENARIO_REVIEW_LAYER", "SCENE_SCENARIO_REVIEW.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvScenarioReviewScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
