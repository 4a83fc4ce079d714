/*
 * Reads the story number from the parameter, loads the layout and starts that story in its layer.
 */
#include "front/kvTutorialScene.h"

#include "framework/kvSceneLoads.h"
#include "front/kvTutorialSceneLayer.h"

void kvTutorialScene::initScene(void* param) {
    dialogue_ = kvSceneLoads::paramInt(param);
    kvCCBLayer* root = kvSceneLoads::load(this, "SCENE_TUTORIAL_LAYER", "SCENE_TUTORIAL.ccbi");
    // The story starts only after loading, when the layer's controls are bound.
    if (auto* layer = dynamic_cast<kvTutorialSceneLayer*>(root))
        layer->LoadDialogLayer(dialogue_);
}

void kvTutorialScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
