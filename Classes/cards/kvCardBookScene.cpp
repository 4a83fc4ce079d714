/*
 * Loads the card book layout into the scene and purges before the base exit runs.
 */
#include "cards/kvCardBookScene.h"

#include "framework/kvSceneLoads.h"

void kvCardBookScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_CARD_BOOK_LAYER", "SCENE_CARD_BOOK.ccbi");
}

void kvCardBookScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
