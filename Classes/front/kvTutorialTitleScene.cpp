/*
 * Builds the scene's content from TUTO_TITLE.ccbi and ignores the parameter.
 */
#include "front/kvTutorialTitleScene.h"

#include "framework/kvSceneLoads.h"

void kvTutorialTitleScene::initScene(void*) {
    kvSceneLoads::load(this, "kvTutoTitleLayer", "TUTO_TITLE.ccbi");
}
