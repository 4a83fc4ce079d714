#pragma once

#include "units/BUFF_SKILL_DATA.h"

// A shorter block explosion time; the battle layer recomputes it when the buff goes.
class BUFF_REDUCE_EXPLOSION_TIME : public BUFF_SKILL_DATA {
public:
    BUFF_REDUCE_EXPLOSION_TIME() : BUFF_SKILL_DATA(kReduceExplosionTime) {}
    ~BUFF_REDUCE_EXPLOSION_TIME() override;

    bool SaveData(ResumeBytes& out) const override;
    bool LoadData(ResumeBytes& in) override;

    float getRate() const { return pairFloat(rate_); }
    void setRate(float v) { rate_ = floatPair(v); }

private:
    SecureInt rate_ = 0;
};
