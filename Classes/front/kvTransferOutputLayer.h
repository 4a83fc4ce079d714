/*
 * Declares the confirmation popup of a transfer, which shows the account and its Voz and tells the
 * title layer when the player accepts.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

class kvTitleLayer;

// Popup 29: the verified account and its Voz, for the player's last word on the transfer.
class kvTransferOutputLayer : public kvCommonPopupLayer {
public:
    static kvTransferOutputLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setOwner(kvTitleLayer* owner) { owner_ = owner; }
    void pressedOkBtn(eng::Ref* sender);
    void pressedCancelBtn(eng::Ref* sender) override;

    eng::TextLabel* getIdLabel() const { return idLabel_; }
    eng::TextLabel* getVozLabel() const { return vozLabel_; }

private:
    // Not owned; called only on OK, after the popup has closed.
    kvTitleLayer* owner_ = nullptr;
    // Each label stays null if the layout does not bind it, and is then left unfilled.
    eng::TextLabel* idLabel_ = nullptr;
    eng::TextLabel* vozLabel_ = nullptr;
};
