#pragma once

#include "units/kvLeaderSkillUnit.h"

// The leader-skill heal of a turn from the heal of the record's cards together.
class kvLeaderSkillUnitAutoHealParty : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitAutoHealParty* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitAutoHealParty() : kvLeaderSkillUnit(4) {}
};
