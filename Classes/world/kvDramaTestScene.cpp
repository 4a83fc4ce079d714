/*
 * Shows the story list under the root layer. Since the list is built without a layout,
 * onNodeLoaded is called by hand.
 */
#include "world/kvDramaTestScene.h"

#include "world/kvDramaTestLayer.h"

void kvDramaTestScene::initScene(void*) {
    kvDramaTestLayer* layer = kvDramaTestLayer::create();
    if (!layer)
        return;
    getRootLayer()->addChild(layer);
    layer->onNodeLoaded(layer, nullptr);
}

void kvDramaTestScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
