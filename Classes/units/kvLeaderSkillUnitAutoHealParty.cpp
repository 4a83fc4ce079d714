/*
 * Gives each AUTO_HEAL record among the targets a heal computed from the cards listed in that same
 * record; no owner card is needed.
 */
#include "units/kvLeaderSkillUnitAutoHealParty.h"

#include "units/AUTO_HEAL.h"
#include "units/kvBattleCard.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitAutoHealParty* kvLeaderSkillUnitAutoHealParty::create() {
    auto* unit = new kvLeaderSkillUnitAutoHealParty();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitAutoHealParty::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets) {
        auto* heal = dynamic_cast<AUTO_HEAL*>(o);
        if (!heal)
            continue;
        // One op on the whole sum: cards healing 100 and 250 give op(350).
        long long sum = 0;
        for (const kvBattleCard* card : heal->cards)
            sum += card->GetTotalHealValue();
        heal->heal = toAmount(op(static_cast<float>(sum)));
    }
}
