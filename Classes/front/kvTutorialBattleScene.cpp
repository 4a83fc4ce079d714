/*
 * Chooses a battle explanation layout from the scene parameter and passes the signed step to its
 * layer. If no such layer results, a bare one is added that moves on at once.
 */
#include "front/kvTutorialBattleScene.h"

#include "framework/kvSceneLoads.h"
#include "front/kvTutorialBattleLayer.h"

#include <cstdio>
#include <cstdlib>

std::string kvTutorialBattleScene::layoutFor(int step) {
    char file[48];
    // The sign is dropped, so -3 and 3 share "SCENE_TUTO_BATTLE_3.ccbi".
    std::snprintf(file, sizeof file, "SCENE_TUTO_BATTLE_%d.ccbi", std::abs(step));
    return file;
}

void kvTutorialBattleScene::initScene(void* param) {
    step_ = kvSceneLoads::paramInt(param);
    kvCCBLayer* root = kvSceneLoads::load(this, "kvTutoBattleLayer", layoutFor(step_));
    if (auto* layer = dynamic_cast<kvTutorialBattleLayer*>(root)) {
        layer->setStep(step_);
        return;
    }
    // A page set whose layout cannot be read ends as its last page does.
    kvTutorialBattleLayer* standIn = kvTutorialBattleLayer::create();
    if (!standIn)
        return;
    getRootLayer()->addChild(standIn);
    standIn->setStep(step_);
    // Scheduled rather than called, so the scene change starts after initScene has returned; the
    // step is set first because gotoNext reads it.
    standIn->scheduleOnce(eng_schedule_selector(kvTutorialBattleLayer::gotoNext), 0);
}

void kvTutorialBattleScene::onExit() {
    purgeFull();
    eng::Scene::onExit();
}
