/*
 * Scene that loads the premium summon layout and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvPremiumSummonScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
