/*
 * Builds the consolidation screen from its layout, with slider restoring on.
 */
#include "cards/kvConsScene.h"

void kvConsScene::initScene(void*) {
    buildScreen("SCENE_CARD_CONS_LAYER", "SCENE_CARD_CONS.ccbi",
                {.selectorTouch = false, .restoreSliderValue = true});
}
