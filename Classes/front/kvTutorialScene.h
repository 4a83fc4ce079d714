#pragma once

#include "framework/kvCCBIScene.h"

// Scene 46, the tutorial story; the parameter is the story number (1 or 2).
class kvTutorialScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    int getDialogue() const { return dialogue_; }

private:
    int dialogue_ = 0;
};
