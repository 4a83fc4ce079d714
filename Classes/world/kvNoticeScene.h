/*
 * Declares a scene that overrides only its build and its exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvNoticeScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
