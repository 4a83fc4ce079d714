#pragma once

#include "framework/kvCCBLayer.h"

// The Voz shop opened from the battle's continue question; closing it hands back to the battle.
class kvBattleShopPopupLayer : public kvCCBLayer {
public:
    static kvBattleShopPopupLayer* create();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void setCompleteDelegate(eng::Ref* target, eng::SEL_CallFunc callback);
    // The close button disables itself, then runs the completion callback once.
    void onClose(eng::Ref* sender);

private:
    eng::Node* closeButton_ = nullptr;
    eng::Ref* target_ = nullptr;
    eng::SEL_CallFunc callback_ = nullptr;
};
