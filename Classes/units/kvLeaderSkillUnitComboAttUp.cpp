/*
 * Raises the attack numbers of a COMBO_ATTACK_UP record's cards once its combo reaches the needed
 * count; raiseNumbers is static and takes the unit, so other units can share it.
 */
#include "units/kvLeaderSkillUnitComboAttUp.h"

#include "units/COMBO_ATTACK_UP.h"
#include "units/kvBattleCard.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitComboAttUp* kvLeaderSkillUnitComboAttUp::create(int neededCombo) {
    auto* unit = new kvLeaderSkillUnitComboAttUp(neededCombo);
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitComboAttUp::raiseNumbers(const kvLeaderSkillUnit& unit,
                                               const std::vector<kvBattleCard*>& cards) {
    for (kvBattleCard* card : cards) {
        const int n = card->getNumber().get();
        const int m = toSigned(unit.op(static_cast<float>(n)));
        // An unchanged number gets neither a count-up nor an attack pose.
        if (m == n)
            continue;
        // addNumber takes the difference: 100 raised to 150 adds 50.
        card->addNumber(m - n, 0.4f);
        card->RunAttackAnimation();
    }
}

void kvLeaderSkillUnitComboAttUp::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets)
        if (auto* record = dynamic_cast<COMBO_ATTACK_UP*>(o); record && record->combo >= neededCombo_)
            raiseNumbers(*this, record->cards);
}
