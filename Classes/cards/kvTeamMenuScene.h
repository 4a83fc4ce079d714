/*
 * Scene class for the card menu that overrides just the loading step.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvTeamMenuScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
};
