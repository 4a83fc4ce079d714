#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItem;
class TextLabel;
} // namespace eng

// The first-clear popup of the result screen: the reward of a stage cleared for the first time.
// Its OK runs "FIRSTCLEAR_CLOSE", whose end the result screen takes as its next step.
class kvFirstClearLayer : public kvCCBLayer {
public:
    static kvFirstClearLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    eng::SEL_Control onResolveControlSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void pressedOKButton(eng::Ref* sender);

    eng::TextLabel* getRewardLabel() const { return reward_; }
    eng::MenuItem* getOkButton() const { return ok_; }

private:
    eng::TextLabel* reward_ = nullptr;
    eng::MenuItem* ok_ = nullptr;
};
