/*
 * Scene shell for the scenario layout, with its own exit purge.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvDramaScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
