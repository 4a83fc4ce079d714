#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItem;
}
class kvVozSellPopupLayer;

// The Voz shop opened from the battle's continue question; closing it, or a purchase acknowledged
// in it, hands back to the battle through the complete delegate.
class kvBattleShopPopupLayer : public kvCCBLayer {
public:
    static kvBattleShopPopupLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setCompleteDelegate(eng::Ref* target, eng::SEL_CallFunc selector);
    // The close button disables itself, then runs the delegate at once.
    void pressedClosePopupBtn(eng::Ref* sender);
    void onClose(eng::Ref* sender) { pressedClosePopupBtn(sender); }

    eng::MenuItem* getCloseButton() const { return closeButton_; }
    kvVozSellPopupLayer* getList() const { return list_; }

private:
    eng::MenuItem* closeButton_ = nullptr;
    kvVozSellPopupLayer* list_ = nullptr;
    eng::Ref* target_ = nullptr; // not retained
    eng::SEL_CallFunc selector_ = nullptr;
};
