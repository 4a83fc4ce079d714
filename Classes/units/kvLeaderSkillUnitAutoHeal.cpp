/*
 * Writes the owner card's total heal, run through the unit's op, into the AUTO_HEAL records among
 * the targets; other records are skipped, and without an owner nothing changes.
 */
#include "units/kvLeaderSkillUnitAutoHeal.h"

#include "units/AUTO_HEAL.h"
#include "units/kvBattleCard.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitAutoHeal* kvLeaderSkillUnitAutoHeal::create() {
    auto* unit = new kvLeaderSkillUnitAutoHeal();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitAutoHeal::SetTargets(eng::Array* targets) {
    kvBattleCard* owner = ownerCard();
    if (!targets || !owner)
        return;
    for (eng::Ref* o : *targets)
        if (auto* heal = dynamic_cast<AUTO_HEAL*>(o))
            heal->heal = toAmount(op(static_cast<float>(owner->GetTotalHealValue())));
}
