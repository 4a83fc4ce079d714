/*
 * Builds the deck editing screen from its layout without slider restoring.
 */
#include "cards/kvOrganizeScene.h"

void kvOrganizeScene::initScene(void*) {
    buildScreen("ORGA_LAYER", "SCENE_CARD_ORGA.ccbi", {.selectorTouch = false, .restoreSliderValue = false});
}
