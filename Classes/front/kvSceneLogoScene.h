/*
 * The logo scene, which fills itself with content in initScene().
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvSceneLogoScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
};
