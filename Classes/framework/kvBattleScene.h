#pragma once

#include "framework/kvCCBIScene.h"

class kvBattleLayer;

// The battle: its exit runs the full purge.
class kvBattleScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    kvBattleLayer* getBattleLayer() const { return battleLayer_; }

protected:
    kvBattleLayer* battleLayer_ = nullptr;
};
