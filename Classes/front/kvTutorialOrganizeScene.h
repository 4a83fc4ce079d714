/*
 * Declares a scene that loads its layout and purges on leaving.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvTutorialOrganizeScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
