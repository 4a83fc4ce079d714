#pragma once

#include "framework/kvCCBIScene.h"

class kvTutorialReviewScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
