/*
 * Builds an autoreleased record of the battle cards that hold a number, borrowing their pointers;
 * a null array gives an empty list.
 */
#include "units/CONTAIN_ATTRIBUTE_CARD_ATTACK_UP.h"

#include "units/kvBattleCard.h"

#include "eng/base/Array.h"

CONTAIN_ATTRIBUTE_CARD_ATTACK_UP* CONTAIN_ATTRIBUTE_CARD_ATTACK_UP::create(eng::Array* objects) {
    auto* record = new CONTAIN_ATTRIBUTE_CARD_ATTACK_UP();
    if (objects)
        for (eng::Ref* o : *objects)
            if (auto* card = dynamic_cast<kvBattleCard*>(o); card && card->getNumber().get() > 0)
                record->cards.push_back(card);
    record->autorelease();
    return record;
}
