/*
 * Declares a scene that customises nothing but its initial loading.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvTutorialTitleScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
};
