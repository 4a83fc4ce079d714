/*
 * Declares the card book scene, which overrides only setup and exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvCardBookScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
