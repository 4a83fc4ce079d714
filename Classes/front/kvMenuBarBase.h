#pragma once

#include "framework/kvCCBLayer.h"

#include <string>

class kvGaugeSprite;

namespace eng {
class BitmapLabel;
class MenuItem;
class TextLabel;
} // namespace eng

// What the main and the tutorial menu bars share: the player's gauges and currencies, the buttons
// disabled on the screen they lead to, the disabled flag and the scene-change delegate, the stamina
// refresh and the home button.
class kvMenuBarBase : public kvCCBLayer {
public:
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    // For the rest of the bar's life no button reacts.
    void setDisable() { disabled_ = true; }
    bool isDisabled() const { return disabled_; }
    void setSceneChangeDelegate(eng::Ref* target, eng::SEL_CallFunc selector);
    void runSceneChangeDelegate();
    kvGaugeSprite* getGaugeStamina() const { return staminaGauge_; }
    kvGaugeSprite* getGuageExp() const { return expGauge_; }

    // The five bar buttons, "VOZ_GCB" (the Voz count) leading to the shop as "SHOP_GCB" does.
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void pressedHomeButton(eng::Ref* sender);
    virtual void pressedCardButton(eng::Ref* sender) = 0;
    virtual void pressedQuestButton(eng::Ref* sender) = 0;
    virtual void pressedSummonButton(eng::Ref* sender) = 0;
    virtual void pressedShopButton(eng::Ref* sender) = 0;

    void updateStemina();
    void updateVoz();
    void updateGold();

    // "BTN_HOME_GCB", "BTN_CARD_GCB", "BTN_QUEST_GCB", "BTN_SUMMON_GCB" or "BTN_SHOP_GCB"; null otherwise.
    eng::MenuItem* getButton(const std::string& member) const;
    // The texts of the bar; null for a name it does not hold.
    eng::Node* getMember(const std::string& member) const;
    std::string textOf(const std::string& member) const;

    // "m:ss" to the next stamina point; "" at or above the maximum and for a period of 0 or below.
    static std::string staminaCountdown(int stamina, int maxStamina, int elapsed, int period);
    // min(100, part * 100 / whole); 100 for a whole of 0 or below.
    static int gaugePercent(int part, int whole);

protected:
    // The build both bars share: name caption, stamina, gold, Voz, experience and level.
    void buildCommon();
    // The card-box test of the quest button: popup 5 on the home screen, the home screen elsewhere;
    // else the quest map.
    void goToQuest();
    // How a button starts leaving the screen: the scene-change delegate, then the OK sound.
    void startSceneChange();
    static void changeScene(int scene);
    static void setText(eng::Node* label, const std::string& text);

    bool disabled_ = false;
    eng::Ref* delegateTarget_ = nullptr;
    eng::SEL_CallFunc delegateSelector_ = nullptr;
    int shownStamina_ = -1;
    int shownVoz_ = -1;

    eng::Node* nameText_ = nullptr;
    eng::Node* levelText_ = nullptr;
    eng::Node* expText_ = nullptr;
    eng::Node* staminaText_ = nullptr;
    eng::Node* staminaRemain_ = nullptr;
    eng::Node* goldText_ = nullptr;
    eng::Node* vozText_ = nullptr;
    kvGaugeSprite* staminaGauge_ = nullptr;
    kvGaugeSprite* expGauge_ = nullptr;
    eng::MenuItem* buttons_[5] = {};

private:
    void showStamina(int shown, int maxStamina);
};
