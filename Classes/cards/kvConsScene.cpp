#include "cards/kvConsScene.h"

void kvConsScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "SCENE_CARD_CONS_LAYER", "SCENE_CARD_CONS.ccbi",
                                        {.selectorTouch = false, .restoreSliderValue = true});
}

void kvConsScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
