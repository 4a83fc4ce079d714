/*
 * Puts the logo layer from SCENE_LOGO.ccbi into the scene.
 */
#include "front/kvSceneLogoScene.h"

#include "framework/kvSceneLoads.h"

void kvSceneLogoScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_LOGO_LAYER", "SCENE_LOGO.ccbi");
}
