/*
 * Lowers the HP ratio of the LEADER_SKILL_ATTRIBUTE records to the unit's plain value, without op.
 */
#include "units/kvLeaderSkillUnitWillOfLife.h"

#include "units/LEADER_SKILL_ATTRIBUTE.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitWillOfLife* kvLeaderSkillUnitWillOfLife::create() {
    auto* unit = new kvLeaderSkillUnitWillOfLife();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitWillOfLife::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    const float v = getValue();
    for (eng::Ref* o : *targets)
        if (auto* record = dynamic_cast<LEADER_SKILL_ATTRIBUTE*>(o)) {
            // A ratio of exactly 1 counts as not set yet. Values 0.5, 0.3, 0.5 in turn leave 0.3.
            if (record->hpRatio == 1.0f || v <= record->hpRatio)
                record->hpRatio = v;
        }
}
