#pragma once

#include "framework/kvCCBIScene.h"

// Scene 1: the company logo.
class kvLogoScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
};
