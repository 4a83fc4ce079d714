/*
 * Declares a scene that overrides only its setup and exit.
 */
#pragma once

#include "framework/kvCCBIScene.h"

class kvFriendListScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
};
