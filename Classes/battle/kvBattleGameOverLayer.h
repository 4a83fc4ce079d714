/*
 * Declares the popup that offers a continue for a price. The layout fills the node pointers, and
 * the two press handlers send the choice to the delegate inherited from the base popup.
 */
#pragma once

#include "framework/kvCommonPopupLayer.h"

// The continue-or-stop popup after a defeat: the price of one continue in Voz and the Voz held.
class kvBattleGameOverLayer : public kvCommonPopupLayer {
public:
    static kvBattleGameOverLayer* create();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    void onEnter() override;

    // Displays the given amount with its unit label and changes no balance, so it must be called
    // again when the amount held changes.
    void SetCurrentLua(int amount);
    void pressedContinueYes(eng::Ref* sender);
    void pressedContinueNo(eng::Ref* sender);
    eng::Node* getTitleText() const { return title_; }
    eng::Node* getPriceText() const { return price_; }
    eng::Node* getVozText() const { return voz_; }

private:
    // Plain pointers that hold no reference: each is null until the layout binds it.
    eng::Node* title_ = nullptr;
    eng::Node* price_ = nullptr;
    eng::Node* desc1_ = nullptr;
    eng::Node* desc2_ = nullptr;
    eng::Node* vozCaption_ = nullptr;
    eng::Node* voz_ = nullptr;
    eng::Node* continueCaption_ = nullptr;
    eng::Node* stopCaption_ = nullptr;
    eng::Node* continueButton_ = nullptr;
    eng::Node* stopButton_ = nullptr;
};
