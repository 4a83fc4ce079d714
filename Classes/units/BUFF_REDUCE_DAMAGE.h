#pragma once

#include "units/BUFF_SKILL_DATA.h"

// Less damage from monsters of the chosen attributes.
class BUFF_REDUCE_DAMAGE : public BUFF_SKILL_DATA {
public:
    BUFF_REDUCE_DAMAGE() : BUFF_SKILL_DATA(kReduceDamage) {}

    bool SaveData(ResumeBytes& out) const override;
    bool LoadData(ResumeBytes& in) override;

    // The mask holds the attribute's bit, or 64 (every attribute).
    bool IsAttribute(int attribute) const;
    // damage × rate in single precision, truncated.
    unsigned long CalcuDamage(unsigned long damage) const;

    float getRate() const { return pairFloat(rate_); }
    void setRate(float rate) { rate_ = floatPair(rate); }
    int getAttributeMask() const { return attributeMask_; }
    void setAttributeMask(int mask) { attributeMask_ = mask; }

private:
    SecureInt rate_ = floatPair(1.0f);
    int attributeMask_ = 0;
};
