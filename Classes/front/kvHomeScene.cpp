/*
 * Names the pending root before loading the home layout, keeps the resulting layer for getLayer(),
 * then loads the menu bar.
 */
#include "front/kvHomeScene.h"

#include "framework/kvSceneLoads.h"
#include "front/kvHomeLayer.h"

void kvHomeScene::initScene(void*) {
    setPendingRootName("homeLayer");
    layer_ = addCCBILayer<kvHomeLayer>("SCENE_HOME.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}
