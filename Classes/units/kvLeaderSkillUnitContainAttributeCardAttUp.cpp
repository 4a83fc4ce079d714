/*
 * Checks two conditions on each CONTAIN_ATTRIBUTE_CARD_ATTACK_UP record and, when both hold, lets
 * the combo unit's raiseNumbers raise the record's cards with this unit's op.
 */
#include "units/kvLeaderSkillUnitContainAttributeCardAttUp.h"

#include "units/CONTAIN_ATTRIBUTE_CARD_ATTACK_UP.h"
#include "units/kvBattleCard.h"
#include "units/kvLeaderSkillUnitComboAttUp.h"

#include "eng/base/Array.h"

#include <array>

kvLeaderSkillUnitContainAttributeCardAttUp*
kvLeaderSkillUnitContainAttributeCardAttUp::create(int attribute, int neededCount) {
    auto* unit = new kvLeaderSkillUnitContainAttributeCardAttUp(attribute, neededCount);
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitContainAttributeCardAttUp::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets) {
        auto* record = dynamic_cast<CONTAIN_ATTRIBUTE_CARD_ATTACK_UP*>(o);
        if (!record)
            continue;
        // One mark per attribute, so repeats count once: attributes 1, 1 and 3 give a count of 2.
        // The range check below keeps other values out of the array.
        std::array<bool, 6> marked{};
        bool hasOwn = false;
        for (const kvBattleCard* card : record->cards) {
            const int a = card->getAttribute();
            if (a >= 0 && a < 6)
                marked[static_cast<std::size_t>(a)] = true;
            // The unit's own attribute counts only through a card whose number is above 0.
            if (a == attribute_ && card->getNumber().get() > 0)
                hasOwn = true;
        }
        int count = 0;
        for (bool m : marked)
            count += m ? 1 : 0;
        if (hasOwn && count >= neededCount_)
            kvLeaderSkillUnitComboAttUp::raiseNumbers(*this, record->cards);
    }
}
