/*
 * Loads the friend screen's layout, starts its animation and scroll bars if the expected layer
 * results, and adds the menu bar; leaving purges before the base exit.
 */
#include "social/kvFriendListScene.h"

#include "framework/kvSceneLoads.h"
#include "social/kvFriendListLayer.h"

void kvFriendListScene::initScene(void*) {
    if (auto* layer = dynamic_cast<kvFriendListLayer*>(
            kvSceneLoads::load(this, "SCENE_FRIEND_LAYER", "SCENE_FRIEND.ccbi"))) {
        layer->setAnimation();
        layer->setScrollBars();
    }
    kvSceneLoads::loadMenuBarByTutorial(this);
}

void kvFriendListScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
