#include "framework/kvItemShopScene.h"

#include "framework/kvSceneLoads.h"

void kvItemShopScene::initScene(void* param) {
    layer_ = kvSceneLoads::load(this, "SCENE_SHOP_LAYER", "SCENE_SHOP.ccbi");
    tabType_ = param ? 2 : 0;
    // The shop has no tutorial menu bar.
    kvSceneLoads::loadMainMenuBar(this);
}

void kvItemShopScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
