/*
 * Scene wrapper that loads the friend-point summon screen and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvFPSummonScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
