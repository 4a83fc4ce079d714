/*
 * Builds the evolution screen from its layout, with selector touch and slider restoring on.
 */
#include "cards/kvEvolutionScene.h"

void kvEvolutionScene::initScene(void*) {
    buildScreen("SCENE_CARD_EVOL_LAYER", "SCENE_CARD_EVOL.ccbi",
                {.selectorTouch = true, .restoreSliderValue = true});
}
