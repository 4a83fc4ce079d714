#pragma once

#include "units/kvLeaderSkillUnit.h"

// More HP for the matching party cards, as a bonus record keyed by the unit.
class kvLeaderSkillUnitCardHP : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitCardHP* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitCardHP() : kvLeaderSkillUnit(1) {}
};
