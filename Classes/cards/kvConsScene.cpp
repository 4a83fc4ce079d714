#include "cards/kvConsScene.h"

#include "cards/kvCardInfoView.h"
#include "cards/kvConsView.h"

void kvConsScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "SCENE_CARD_CONS_LAYER", "SCENE_CARD_CONS.ccbi",
                                        {.selectorTouch = false, .restoreSliderValue = false});
    if (auto* view = dynamic_cast<kvConsView*>(parts_.screenView))
        view->initMaterialVisibleState();
    if (parts_.header)
        parts_.header->restorePrevSliderValue();
}

void kvConsScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
