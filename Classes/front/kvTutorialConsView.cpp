/*
 * Creates the pages layer tied to tutorial number -1, with SCENE_CONS as the screen opened after
 * them.
 */
#include "front/kvTutorialConsView.h"

#include "framework/kvSceneChangeMgr.h"

kvTutorialConsView* kvTutorialConsView::create() {
    auto* layer = new kvTutorialConsView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTutorialConsView::kvTutorialConsView() : kvTutorialCardView(-1, SCENE_CONS) {}
