#pragma once

#include "framework/kvCCBIScene.h"

// Scene 54: the developer list of every story, built in code.
class kvDramaTestScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
