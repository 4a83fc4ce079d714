/*
 * Leaves the whole work to the base class's giveCardBonus and picks only the attack stat.
 */
#include "units/kvLeaderSkillUnitCardAttack.h"

kvLeaderSkillUnitCardAttack* kvLeaderSkillUnitCardAttack::create() {
    auto* unit = new kvLeaderSkillUnitCardAttack();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitCardAttack::SetTargets(eng::Array* targets) {
    giveCardBonus(targets, CardStat::Attack);
}
