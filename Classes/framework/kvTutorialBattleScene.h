#pragma once

#include "framework/kvCCBIScene.h"

#include <string>

// The tutorial battle; the parameter is the step, negative when opened from the review list.
class kvTutorialBattleScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    int getStep() const { return step_; }
    static std::string layoutFor(int step);

private:
    int step_ = 0;
};
