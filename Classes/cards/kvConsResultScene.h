/*
 * A scene that loads its layout on init and purges on exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvConsResultScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
