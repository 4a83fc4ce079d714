#include "cards/kvOrganizeScene.h"

#include "cards/kvOrganizeView.h"

void kvOrganizeScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "ORGA_LAYER", "SCENE_CARD_ORGA.ccbi",
                                        {.selectorTouch = false, .restoreSliderValue = false});
    if (auto* view = dynamic_cast<kvOrganizeView*>(parts_.screenView))
        view->initMaterialVisibleState();
}

void kvOrganizeScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
