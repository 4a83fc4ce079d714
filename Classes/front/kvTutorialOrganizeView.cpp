/*
 * Creates the pages layer tied to tutorial number -2, with SCENE_ORGANIZE as the screen opened
 * after them during the tutorial.
 */
#include "front/kvTutorialOrganizeView.h"

#include "framework/kvSceneChangeMgr.h"

kvTutorialOrganizeView* kvTutorialOrganizeView::create() {
    auto* layer = new kvTutorialOrganizeView();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvTutorialOrganizeView::kvTutorialOrganizeView() : kvTutorialCardView(-2, SCENE_ORGANIZE) {}
