/*
 * Loads the tutorial review layout, then the menu bar on top, and purges on exit.
 */
#include "framework/kvTutorialReviewScene.h"

#include "framework/kvSceneLoads.h"

void kvTutorialReviewScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_TUTORIAL_REVIEW_LAYER", "SCENE_TUTORIAL_REVIEW.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvTutorialReviewScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
