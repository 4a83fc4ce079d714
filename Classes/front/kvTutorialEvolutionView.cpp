/*
 * Creates the pages layer tied to tutorial number 0, with SCENE_EVOLUTION as the screen opened
 * after them during the tutorial.
 */
#include "front/kvTutorialEvolutionView.h"

#include "framework/kvSceneChangeMgr.h"

kvTutorialEvolutionView* kvTutorialEvolutionView::create() {
    auto* layer = new kvTutorialEvolutionView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTutorialEvolutionView::kvTutorialEvolutionView() : kvTutorialCardView(0, SCENE_EVOLUTION) {}
