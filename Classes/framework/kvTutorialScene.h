#pragma once

#include "framework/kvCCBIScene.h"

// The tutorial dialogue; the parameter is the dialogue number.
class kvTutorialScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    int getDialogue() const { return dialogue_; }

private:
    int dialogue_ = 0;
};
