#pragma once

#include "units/kvLeaderSkillUnit.h"

// Less damage from monster hits of the matching attributes: damage − trunc(op(v, damage)), never below 0.
class kvLeaderSkillUnitDamage : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitDamage* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitDamage() : kvLeaderSkillUnit(3) {}
};
