#include "cards/kvEvolutionScene.h"

#include "cards/kvCardInfoView.h"
#include "cards/kvEvolutionView.h"

void kvEvolutionScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "SCENE_CARD_EVOL_LAYER", "SCENE_CARD_EVOL.ccbi",
                                        {.selectorTouch = true, .restoreSliderValue = false});
    if (auto* view = dynamic_cast<kvEvolutionView*>(parts_.screenView))
        view->initMaterialVisibleState();
    if (parts_.header)
        parts_.header->restorePrevSliderValue();
}

void kvEvolutionScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
