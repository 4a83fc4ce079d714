/*
 * Loads the review list's layout, adds its scroll bar, then loads the menu bar.
 */
#include "front/kvTutorialReviewScene.h"

#include "framework/kvSceneLoads.h"
#include "front/kvTutorialReviewLayer.h"

void kvTutorialReviewScene::initScene(void*) {
    kvCCBLayer* root = kvSceneLoads::load(this, "SCENE_TUTORIAL_REVIEW_LAYER", "SCENE_TUTORIAL_REVIEW.ccbi");
    // The cast gives null for a failed load or another layer type, and the scroll bar is then left
    // out.
    if (auto* layer = dynamic_cast<kvTutorialReviewLayer*>(root))
        layer->setScrollBars();
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvTutorialReviewScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
