/*
 * A scene that only hooks entry and exit around the option layout.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvOptionScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
