#pragma once

#include "units/kvLeaderSkillUnit.h"

// More heal for the matching party cards, as a bonus record keyed by the unit.
class kvLeaderSkillUnitCardHeal : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitCardHeal* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitCardHeal() : kvLeaderSkillUnit(2) {}
};
