/*
 * Loads the home layout first, then the menu bar.
 */
#include "framework/kvHomeScene.h"

#include "framework/kvSceneLoads.h"

void kvHomeScene::initScene(void*) {
    layer_ = kvSceneLoads::load(this, "homeLayer", "SCENE_HOME.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}
