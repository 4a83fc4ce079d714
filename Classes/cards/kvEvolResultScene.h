/*
 * Declares a layout scene that overrides only its set-up and its exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvEvolResultScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
