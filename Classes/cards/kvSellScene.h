/*
 * Declares the scene whose initScene builds the card sell screen.
 */
#pragma once

#include "cards/kvCardScreenScene.h"

class kvSellScene : public kvCardScreenScene {
public:
    void initScene(void* param) override;
};
