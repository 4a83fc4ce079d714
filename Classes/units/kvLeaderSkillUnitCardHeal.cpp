/*
 * Leaves the whole work to the base class's giveCardBonus, picking only the heal stat.
 */
#include "units/kvLeaderSkillUnitCardHeal.h"

kvLeaderSkillUnitCardHeal* kvLeaderSkillUnitCardHeal::create() {
    auto* unit = new kvLeaderSkillUnitCardHeal();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitCardHeal::SetTargets(eng::Array* targets) {
    giveCardBonus(targets, CardStat::Heal);
}
