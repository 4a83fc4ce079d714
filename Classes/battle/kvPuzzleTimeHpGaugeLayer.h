#pragma once

#include "framework/kvCCBLayer.h"

namespace eng {
class MenuItemImage;
class ProgressBar;
class Sprite;
} // namespace eng

class PopNumber;
class kvGaugeSprite;

// The gauge strip of the board ("BATTLE_TIMEHP.ccbi"): the puzzle timer bar and its alert bar, the
// party's HP bars with the current and maximum HP, the heal and damage numbers, and the button that
// ends the puzzle turn at once.
class kvPuzzleTimeHpGaugeLayer : public kvCCBLayer {
public:
    static kvPuzzleTimeHpGaugeLayer* create();
    ~kvPuzzleTimeHpGaugeLayer() override;

    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;
    eng::SEL_MenuHandler onResolveMenuItemSelector(eng::Ref* target, const char* name) override;
    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;

    virtual kvGaugeSprite* getTimeGauge1() const { return timeGauge1_; }
    void setTimeGauge1(kvGaugeSprite* gauge) { timeGauge1_ = gauge; }
    virtual kvGaugeSprite* getTimeGauge2() const { return timeGauge2_; }
    virtual kvGaugeSprite* getHpGauge1() const { return hpGauge1_; }
    virtual kvGaugeSprite* getHpGauge2() const { return hpGauge2_; }
    virtual kvGaugeSprite* getHpGauge3() const { return hpGauge3_; }

    void ShowHpGauge(int percent);
    void ShowTimeAlert();
    void ProgressFromToHpGauge(float delay, float duration, float from, float to);
    void SetMaxHp(unsigned long value);
    unsigned long GetMaxHp() const;
    void SetCurrentHp(unsigned long value, float seconds);
    unsigned long GetCurrentHp() const;
    void SetHeal(unsigned long value, float seconds);
    void SetDamage(unsigned long value);

    void pressedSkipTime(eng::Ref* sender);
    void TimeOut();

    bool timeMode() const { return timeMode_; }
    void setTimeMode(bool on) { timeMode_ = on; }
    eng::MenuItemImage* skipButton() const { return skipButton_; }
    PopNumber* healNumber() const { return healNumber_; }
    PopNumber* damageNumber() const { return damageNumber_; }
    eng::Sprite* plusSign() const { return plusSign_; }
    eng::Sprite* minusSign() const { return minusSign_; }
    eng::Sprite* slash() const { return slash_; }

private:
    static eng::ProgressBar* barOf(kvGaugeSprite* gauge);
    void playHealAnimation(float dt);

    kvGaugeSprite* timeGauge1_ = nullptr;
    kvGaugeSprite* timeGauge2_ = nullptr;
    kvGaugeSprite* hpGauge1_ = nullptr;
    kvGaugeSprite* hpGauge2_ = nullptr;
    kvGaugeSprite* hpGauge3_ = nullptr;
    eng::Node* changeHp_ = nullptr;
    eng::Node* recentHp_ = nullptr;
    eng::MenuItemImage* skipButton_ = nullptr;
    // Children of the layer or of the HP holder once built.
    PopNumber* maxHpNumber_ = nullptr;
    PopNumber* currentHpNumber_ = nullptr;
    eng::Sprite* slash_ = nullptr;
    PopNumber* healNumber_ = nullptr;
    PopNumber* damageNumber_ = nullptr;
    eng::Sprite* plusSign_ = nullptr;
    eng::Sprite* minusSign_ = nullptr;
    bool timeMode_ = false;
};
