/*
 * Declares the gauge that owns a monster's HP and turn counters together with the nodes that show
 * them. Callers change the counters through the setters, which redraw what depends on them, and
 * read them back through the getters. The node pointers are filled while the layout loads and may
 * stay null, so a missing part costs only its display and the counting goes on.
 */
#pragma once

#include "data/SecureType.h"
#include "framework/kvCCBLayer.h"

#include "eng/base/Color.h"

#include <array>
#include <map>

class PopNumber;
class kvGaugeSprite;
class kvSkillDebuffIconLayer;

// A monster's HP gauge: the authoritative current and maximum HP and attack-turn counter, the
// damage number, the turn number with its pulse at 1 and up to six debuff icons.
class kvMonsterGaugeLayer : public kvCCBLayer {
public:
    static constexpr int kIconSlots = 6;
    static constexpr float kBarSeconds = 0.3f;

    static kvMonsterGaugeLayer* create();

    void onNodeLoaded(eng::Node* node, eng::NodeLoader* loader) override;
    bool onAssignMember(eng::Ref* target, const char* name, eng::Node* node) override;

    void setMaximumHP(unsigned long hp);
    void getoutDamage(unsigned long damage);
    // Changes nothing; HP is lowered through getoutDamage alone.
    void addDamage(unsigned long) {}
    unsigned long getMaximumHP() const { return maximumHp_; }
    unsigned long getCurrentHP() const { return currentHp_; }

    void setMaximumTurn(int n);
    void setTurn(int n);
    void turnDown();
    void resetZeroTurn();
    int getMaximumTurn() const { return maximumTurn_; }
    int getTurn() const { return turn_; }

    void SetDamageNumberColor(const eng::Color3B& color);

    void AddDebuffIcon(int skillIdx);
    void SetDebuffIconTurn(int skillIdx, int turns);
    void RemoveDebuffIcon(int skillIdx);
    void RemoveAllDebuffIcon();
    const std::map<int, kvSkillDebuffIconLayer*>& debuffIcons() const { return icons_; }
    // Null for an index out of range and for a slot the layout did not supply.
    eng::Node* getIconSlot(int i) const { return i >= 0 && i < kIconSlots ? slots_[i] : nullptr; }

    void Appear();
    void Disappear();

    PopNumber* getTurnNumber() const { return turnNumber_; }
    PopNumber* getDamageNumber() const { return damageNumber_; }
    kvGaugeSprite* getGauge() const { return gauge_; }
    // The bar's target percentage after the last change.
    float getTargetPercentage() const { return targetPercentage_; }

private:
    void showTurn();

    PopNumber* turnNumber_ = nullptr;
    // Null again once onNodeLoaded has put the turn number in its place.
    eng::Node* turn1_ = nullptr;
    eng::Node* turn2_ = nullptr;
    kvGaugeSprite* gauge_ = nullptr;
    eng::Node* changeHp_ = nullptr;
    PopNumber* damageNumber_ = nullptr;
    std::array<eng::Node*, kIconSlots> slots_{};
    // Plain pointers keyed by skill index; the slot nodes hold the icons, so an entry must be
    // erased when its icon is removed.
    std::map<int, kvSkillDebuffIconLayer*> icons_;
    unsigned long maximumHp_ = 0;
    // Stays between 0 and maximumHp_.
    unsigned long currentHp_ = 0;
    SecureInt maximumTurn_ = 1;
    SecureInt turn_ = 0;
    // Set at once on a hit, while the bar takes kBarSeconds to get there.
    float targetPercentage_ = 0.0f;
};
