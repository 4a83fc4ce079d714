#pragma once

#include "framework/kvCCBIScene.h"

class kvResultLayer;

// Scene 40, the battle result: its boolean parameter says whether the stage was cleared for the
// first time in this battle.
class kvResultScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    bool isFirstClear() const { return firstClear_; }
    kvResultLayer* getResultLayer() const { return layer_; }

private:
    bool firstClear_ = false;
    kvResultLayer* layer_ = nullptr; // a child of the scene
};
