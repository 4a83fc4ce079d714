/*
 * Builds the card sell screen with selector touch switched off.
 */
#include "cards/kvSellScene.h"

void kvSellScene::initScene(void*) {
    buildScreen("SCENE_CARD_SELL_LAYER", "SCENE_CARD_SELL.ccbi",
                {.selectorTouch = false, .restoreSliderValue = false});
}
