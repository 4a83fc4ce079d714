/*
 * Keeps the loaded card screen in screenView_ and purges before the engine's scene exit.
 */
#include "framework/kvSellScene.h"

#include "framework/kvSceneLoads.h"

void kvSellScene::initScene(void*) {
    screenView_ = kvSceneLoads::loadCardScreen(this, "SCENE_CARD_SELL_LAYER", "SCENE_CARD_SELL.ccbi");
}

void kvSellScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
