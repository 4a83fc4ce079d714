/*
 * Scene wrapper for the deck editing screen, built on kvCardScreenScene.
 */
#pragma once

#include "cards/kvCardScreenScene.h"

class kvOrganizeScene : public kvCardScreenScene {
public:
    void initScene(void* param) override;
};
