#include "cards/kvSellScene.h"

#include "cards/kvSellView.h"

void kvSellScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "SCENE_CARD_SELL_LAYER", "SCENE_CARD_SELL.ccbi",
                                        {.selectorTouch = false, .restoreSliderValue = false});
    if (auto* view = dynamic_cast<kvSellView*>(parts_.screenView))
        view->initMaterialVisibleState();
}

void kvSellScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
