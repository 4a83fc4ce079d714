/*
 * Builds an autoreleased record of the combo and the numbered battle cards, borrowing the card
 * pointers; a null array gives an empty list.
 */
#include "units/COMBO_ATTACK_UP.h"

#include "units/kvBattleCard.h"

#include "eng/base/Array.h"

COMBO_ATTACK_UP* COMBO_ATTACK_UP::create(int combo, eng::Array* objects) {
    auto* record = new COMBO_ATTACK_UP();
    record->combo = combo;
    if (objects)
        for (eng::Ref* o : *objects)
            if (auto* card = dynamic_cast<kvBattleCard*>(o); card && card->getNumber().get() > 0)
                record->cards.push_back(card);
    record->autorelease();
    return record;
}
