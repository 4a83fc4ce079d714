#pragma once

#include "eng/base/Geometry.h"
#include "framework/kvCCBLayer.h"

// The battle's top bar: gold and runes picked up, continues left, and the menu button. It keeps no
// game state: the battle layer pushes its totals in.
class kvBattleGUILayer : public kvCCBLayer {
public:
    static kvBattleGUILayer* create();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    void setGold(int total);
    void setLua(int total);
    // The continue group shows only while continues are left.
    void setContinueCount(int count);
    // Disabling also closes the open popup (as its "no" would).
    void SetEnableMenuBtn(bool enabled);
    void pressedMenuBtn(eng::Ref* sender);
    // The menu without the popup manager, on the bar itself.
    void ShowMenuPopup();
    void pressedMenuBtnForDebugging(eng::Ref* sender);

    // A rune (or gold) flies from the point to the rune counter, which answers with a bounce.
    void ShowRewardOutEffectRune(const eng::Point& from);
    void ShowRewardOutEffectGold(const eng::Point& from) { ShowRewardOutEffectRune(from); }
    void ReActionDestObjUI();
    // Seconds a fly-out from the point takes.
    float rewardFlightTime(const eng::Point& from) const;

    eng::Node* getGoldLabel() const { return gold_; }
    eng::Node* getRuneLabel() const { return runes_; }
    eng::Node* getContinueGroup() const { return continueGroup_; }
    eng::Node* getContinueLabel() const { return continueCount_; }
    eng::Node* getMenuButton() const { return menuButton_; }

private:
    void fillMenu(eng::Node* menu) const;

    eng::Node* gold_ = nullptr;
    eng::Node* runes_ = nullptr;
    eng::Node* continueGroup_ = nullptr;
    eng::Node* continueCount_ = nullptr;
    eng::Node* menuButton_ = nullptr;
    eng::Node* succeedLabel_ = nullptr;
};
