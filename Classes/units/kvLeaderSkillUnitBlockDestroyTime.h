#pragma once

#include "units/kvLeaderSkillUnit.h"

// A shorter explosion time of burning blocks: the factor becomes 1 − op(v, factor).
class kvLeaderSkillUnitBlockDestroyTime : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitBlockDestroyTime* create();
    void SetTargets(eng::Array* targets) override;

private:
    kvLeaderSkillUnitBlockDestroyTime() : kvLeaderSkillUnit(10) {}
};
