#pragma once

#include "framework/kvCCBIScene.h"

// The battle result: the boolean parameter says whether a story scene follows the stage.
class kvResultScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    bool isStoryNext() const { return storyNext_; }

private:
    bool storyNext_ = false;
};
