/*
 * Loads the card menu's layout, a separate one during the tutorial, and then the menu bar.
 */
#include "cards/kvTeamMenuScene.h"

#include "data/kvPlayerStateLink.h"
#include "framework/kvSceneLoads.h"

void kvTeamMenuScene::initScene(void*) {
    const char* file = kvPlayerStateLink::isTutorial() ? "SCENE_CARD_TUTO.ccbi" : "SCENE_CARD.ccbi";
    kvSceneLoads::load(this, "SCENE_CARD_BGLAYER", file);
    kvSceneLoads::loadMenuBarByTutorial(this);
}
