#include "cards/kvEvolutionScene.h"

void kvEvolutionScene::initScene(void*) {
    parts_ = kvCardScreenBuilder::build(this, "SCENE_CARD_EVOL_LAYER", "SCENE_CARD_EVOL.ccbi",
                                        {.selectorTouch = true, .restoreSliderValue = true});
}

void kvEvolutionScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
