#pragma once

#include "units/kvLeaderSkillUnit.h"

// More attack for the matching party cards, as a bonus record keyed by the unit.
class kvLeaderSkillUnitCardAttack : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitCardAttack* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitCardAttack() : kvLeaderSkillUnit(0) {}
};
