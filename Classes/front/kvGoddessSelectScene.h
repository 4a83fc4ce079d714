/*
 * Declares a scene whose content is built entirely in initScene.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvGoddessSelectScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
};
