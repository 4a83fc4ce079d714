#include "framework/kvResultScene.h"

#include "framework/kvSceneLoads.h"

#include "eng/base/Bool.h"

void kvResultScene::initScene(void* param) {
    kvSceneLoads::load(this, "kvResultLayer", "SCENE_BATTLE_RESULT.ccbi");
    // Every caller passes a boolean; anything else reads as "no story".
    auto* flag = param ? dynamic_cast<eng::Bool*>(static_cast<eng::Ref*>(param)) : nullptr;
    storyNext_ = flag && flag->getValue();
}

void kvResultScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
