/*
 * Sets the pending root name before loading the battle layout, because the load reads it and then
 * clears it.
 */
#include "framework/kvBattleScene.h"

#include "battle/kvBattleLayer.h"

void kvBattleScene::initScene(void*) {
    setPendingRootName("kvBattleLayer");
    battleLayer_ = addCCBILayer<kvBattleLayer>("SCENE_BATTLE_MAIN.ccbi");
}

void kvBattleScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
