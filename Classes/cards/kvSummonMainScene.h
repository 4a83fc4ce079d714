/*
 * Declares a scene that loads its layout in initScene and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvSummonMainScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
