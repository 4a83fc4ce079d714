/*
 * Scene wrapper that loads the character selection layer and purges it.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvCharSelectScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
