#pragma once

#include "units/kvLeaderSkillUnitAdditionalAttack.h"

// A chance to strike back at the monster that hit the party, with a share of the damage taken.
class kvLeaderSkillUnitCounterAttack : public kvLeaderSkillUnitAdditionalAttack {
public:
    static kvLeaderSkillUnitCounterAttack* create(float chance);
    // One roll per call from the board's 48-bit generator, drawn even when nothing is there.
    void SetTargets(eng::Array* targets) override;
    // The attribute factor (1 for all) × trunc(op(v, damage taken)), over the defense.
    double CalcuDamage(MonsterInfomation* monster) override;
    float getChance() const { return chance_; }
    unsigned long getDamageTaken() const { return damageTaken_; }

private:
    explicit kvLeaderSkillUnitCounterAttack(float chance)
        : kvLeaderSkillUnitAdditionalAttack(6), chance_(chance) {}
    float chance_;
    unsigned long damageTaken_ = 0;
};
