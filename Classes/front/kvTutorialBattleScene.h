#pragma once

#include "framework/kvCCBIScene.h"

#include <string>

// Scene 48, the battle introduction; the parameter is the page set, negative for a replay from the
// review list.
class kvTutorialBattleScene : public kvCCBIScene {
public:
    void initScene(void* param) override;
    void onExit() override;
    int getStep() const { return step_; }
    static std::string layoutFor(int step);

private:
    int step_ = 0;
};
