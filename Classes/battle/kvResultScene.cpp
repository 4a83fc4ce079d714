/*
 * Loads the result layer from its layout, passes it the first-clear flag read from the scene's
 * parameter, and purges before the base class handles the exit.
 */
#include "battle/kvResultScene.h"

#include "battle/kvResultLayer.h"
#include "framework/kvSceneLoads.h"

#include "eng/base/Bool.h"

void kvResultScene::initScene(void* param) {
    // Every caller passes a boolean; anything else reads as "cleared before".
    auto* flag = param ? dynamic_cast<eng::Bool*>(static_cast<eng::Ref*>(param)) : nullptr;
    firstClear_ = flag && flag->getValue();
    layer_ =
        dynamic_cast<kvResultLayer*>(kvSceneLoads::load(this, "kvResultLayer", "SCENE_BATTLE_RESULT.ccbi"));
    // Null when the load or the cast fails.
    if (layer_)
        layer_->setFirstClear(firstClear_);
}

void kvResultScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
