#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItem;
}

// The defeat overlay's four ways on: premium summon, consolidation, deck organisation, quest map.
class kvBattleGameOverLinkLayer : public kvCCBLayer {
public:
    static kvBattleGameOverLinkLayer* create();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    void pressedPSUMMON_BGO(eng::Ref* sender);
    void pressedCONS_BGO(eng::Ref* sender);
    void pressedORGA_BGO(eng::Ref* sender);
    void pressedBATTLE_BGO(eng::Ref* sender);
    // The buttons in layout order: premium summon, consolidation, deck organisation, quest map.
    eng::MenuItem* getButton(int i) const { return i >= 0 && i < 4 ? buttons_[i] : nullptr; }

private:
    void go(eng::Ref* sender, int scene);
    void leaveFor(int scene);
    eng::MenuItem* buttons_[4] = {};
};
