#pragma once

#include "framework/kvCCBIScene.h"

class kvBattleLayer;

// Scene 6, the battle: it switches the seven battle singletons on, loads the battle layout and, when
// it leaves the stage, deletes them again and purges the caches.
class kvBattleScene : public kvCCBIScene {
public:
    ~kvBattleScene() override;
    void initScene(void* param) override;
    void onExit() override;
    kvBattleLayer* getBattleLayer() const { return mainLayer_; }

    static void enableBattleSingletons();
    static void deleteBattleSingletons();

protected:
    kvBattleLayer* mainLayer_ = nullptr;
    bool keepStageFiles_ = false;
};
