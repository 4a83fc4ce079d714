/*
 * Builds the notice layer and a menu bar, and purges before the engine's own exit handling.
 */
#include "world/kvNoticeScene.h"

#include "framework/kvSceneLoads.h"

void kvNoticeScene::initScene(void*) {
    kvSceneLoads::load(this, "kvNoticeLayer", "SCENE_ETC_NOTICE_VIEW.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvNoticeScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
