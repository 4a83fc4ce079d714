/*
 * Passes the puzzle time bonus of the LEADER_SKILL_ATTRIBUTE records through the unit's op and
 * stores it back, so bonuses of several units build up in the order they run.
 */
#include "units/kvLeaderSkillUnitPuzzleTime.h"

#include "units/LEADER_SKILL_ATTRIBUTE.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitPuzzleTime* kvLeaderSkillUnitPuzzleTime::create() {
    auto* unit = new kvLeaderSkillUnitPuzzleTime();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitPuzzleTime::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets)
        if (auto* record = dynamic_cast<LEADER_SKILL_ATTRIBUTE*>(o))
            record->puzzleTimeBonus = toSigned(op(static_cast<float>(record->puzzleTimeBonus)));
}
