#pragma once

#include "units/BUFF_SKILL_DATA.h"

#include <vector>

class kvBattleCard;

// More attack for the party cards of the chosen attributes and card types. Each target card carries
// a bonus record tied to this buff; the buff holds its cards and takes the bonus back when it goes.
class BUFF_ATTACK_UP : public BUFF_SKILL_DATA {
public:
    BUFF_ATTACK_UP() : BUFF_SKILL_DATA(kAttackUp) {}
    ~BUFF_ATTACK_UP() override;

    bool SaveData(ResumeBytes& out) const override;
    bool LoadData(ResumeBytes& in) override;

    // value ÷ the caster's total attack; 1.0 (no bonus) for a caster without attack.
    static float RateFor(int value, int casterAttack);
    // a = the card's total attack, e = a × rate (single precision, truncated): a bonus of e − a.
    void SetTarget(kvBattleCard* card);

    float getRate() const { return pairFloat(rate_); }
    void setRate(float rate) { rate_ = floatPair(rate); }
    int getAttributeMask() const { return attributeMask_; }
    void setAttributeMask(int mask) { attributeMask_ = mask; }
    int getCardTypeMask() const { return cardTypeMask_; }
    void setCardTypeMask(int mask) { cardTypeMask_ = mask; }
    const std::vector<kvBattleCard*>& getTargets() const { return targets_; }

private:
    SecureInt rate_ = 0;
    int attributeMask_ = 0;
    int cardTypeMask_ = 0;
    std::vector<kvBattleCard*> targets_; // retained, so the bonus can always be taken back
};
