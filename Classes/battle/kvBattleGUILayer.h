#pragma once

#include "framework/kvCCBLayer.h"

// The battle's top bar: gold and runes picked up, continues left, and the menu button.
class kvBattleGUILayer : public kvCCBLayer {
public:
    static kvBattleGUILayer* create();
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;

    void setGoldCount(unsigned long gold);
    void setRuneCount(unsigned long runes);
    // The continue group shows only while continues are left.
    void setContinueCount(int count);
    // Disabling also closes a popup the button opened.
    void SetEnableMenuBtn(bool enabled);
    bool isMenuEnabled() const { return menuEnabled_; }
    void onMenu(eng::Ref* sender);

private:
    eng::Node* gold_ = nullptr;
    eng::Node* runes_ = nullptr;
    eng::Node* continueGroup_ = nullptr;
    eng::Node* continueCount_ = nullptr;
    eng::Node* menuButton_ = nullptr;
    bool menuEnabled_ = false;
};
