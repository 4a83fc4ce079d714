/*
 * Calls purgeFull on exit, before the engine scene's own exit work.
 */
#include "cards/kvCardScreenScene.h"

void kvCardScreenScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
