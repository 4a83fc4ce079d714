/*
 * Leaves the whole work to the base class's giveCardBonus, picking only the HP stat.
 */
#include "units/kvLeaderSkillUnitCardHP.h"

kvLeaderSkillUnitCardHP* kvLeaderSkillUnitCardHP::create() {
    auto* unit = new kvLeaderSkillUnitCardHP();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitCardHP::SetTargets(eng::Array* targets) {
    giveCardBonus(targets, CardStat::HP);
}
