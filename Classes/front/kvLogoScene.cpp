/*
 * Fills the logo scene by loading its single layer from the layout file.
 */
#include "front/kvLogoScene.h"

#include "framework/kvSceneLoads.h"

void kvLogoScene::initScene(void*) {
    kvSceneLoads::load(this, "kvLogoLayer", "Q7_Logo.ccbi");
}
