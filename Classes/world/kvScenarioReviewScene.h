/*
 * Scene wrapper that loads the story review and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvScenarioReviewScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
