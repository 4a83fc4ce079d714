/*
 * Declares a card screen scene that overrides only its set-up.
 */
#pragma once

#include "cards/kvCardScreenScene.h"

class kvEvolutionScene : public kvCardScreenScene {
public:
    void initScene(void* param) override;
};
