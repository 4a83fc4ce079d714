#pragma once

#include "units/kvLeaderSkillUnit.h"

// Will of life: the party survives a lethal hit at 1 HP above an HP ratio; the smallest ratio wins.
class kvLeaderSkillUnitWillOfLife : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitWillOfLife* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitWillOfLife() : kvLeaderSkillUnit(8) {}
};
