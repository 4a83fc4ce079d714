#pragma once

#include "units/kvLeaderSkillUnit.h"

// The leader-skill heal of a turn from the owner card's heal.
class kvLeaderSkillUnitAutoHeal : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitAutoHeal* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitAutoHeal() : kvLeaderSkillUnit(4) {}
};
