#pragma once

#include "units/kvLeaderSkillUnit.h"

// Seconds added to the puzzle timer.
class kvLeaderSkillUnitPuzzleTime : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitPuzzleTime* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitPuzzleTime() : kvLeaderSkillUnit(9) {}
};
