/*
 * Scene wrapper that loads the friend-point result screen and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvFPSummonResultScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
