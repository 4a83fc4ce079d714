#include "cards/kvOrganizeScene.h"

void kvOrganizeScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "ORGA_LAYER", "SCENE_CARD_ORGA.ccbi",
                                        {.selectorTouch = false, .restoreSliderValue = false});
}

void kvOrganizeScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
