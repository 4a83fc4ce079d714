/*
 * Declares a scene that fills itself in initScene and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvETCScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
