/*
 * Rewrites the block destroy factor of the LEADER_SKILL_ATTRIBUTE records among the targets.
 */
#include "units/kvLeaderSkillUnitBlockDestroyTime.h"

#include "units/LEADER_SKILL_ATTRIBUTE.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitBlockDestroyTime* kvLeaderSkillUnitBlockDestroyTime::create() {
    auto* unit = new kvLeaderSkillUnitBlockDestroyTime();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitBlockDestroyTime::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    // The stored factor is the input, so a further unit works on the previous unit's result.
    for (eng::Ref* o : *targets)
        if (auto* record = dynamic_cast<LEADER_SKILL_ATTRIBUTE*>(o))
            record->blockDestroyFactor = 1.0f - op(record->blockDestroyFactor);
}
