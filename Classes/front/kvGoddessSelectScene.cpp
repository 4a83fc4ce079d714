/*
 * Fills the scene by loading its single layout, ignoring the parameter.
 */
#include "front/kvGoddessSelectScene.h"

#include "framework/kvSceneLoads.h"

void kvGoddessSelectScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_GODDESS_LAYER", "SCENE_GODDESS.ccbi");
}
