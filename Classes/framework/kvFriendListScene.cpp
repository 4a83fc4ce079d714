/*
 * Loads its layout first, then the menu bar, and calls purgeFull before the base scene's exit.
 */
#include "framework/kvFriendListScene.h"

#include "framework/kvSceneLoads.h"

void kvFriendListScene::initScene(void*) {
    kvSceneLoads::load(this, "SCENE_FRIEND_LAYER", "SCENE_FRIEND.ccbi");
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvFriendListScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
