/*
 * Scene class that overrides the loading step and the exit step of kvCCBIScene.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvSummonResultScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
