/*
 * Scene wrapper that loads the credits layer and menu bar.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvCreditScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
