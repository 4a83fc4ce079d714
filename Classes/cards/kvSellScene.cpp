#include "cards/kvSellScene.h"

void kvSellScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "SCENE_CARD_SELL_LAYER", "SCENE_CARD_SELL.ccbi",
                                        {.selectorTouch = false, .restoreSliderValue = false});
}

void kvSellScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
