/*
 * Declares a scene whose only step is building the consolidation screen.
 */
#pragma once

#include "cards/kvCardScreenScene.h"

class kvConsScene : public kvCardScreenScene {
public:
    void initScene(void* param) override;
};
