/*
 * Builds an autoreleased record of a heal amount and its battle cards; other objects are skipped,
 * and a null array leaves no cards.
 */
#include "units/AUTO_HEAL.h"

#include "units/kvBattleCard.h"

#include "eng/base/Array.h"

AUTO_HEAL* AUTO_HEAL::create(unsigned long heal, eng::Array* objects) {
    auto* record = new AUTO_HEAL();
    record->heal = heal;
    if (objects)
        for (eng::Ref* o : *objects)
            if (auto* card = dynamic_cast<kvBattleCard*>(o))
                record->cards.push_back(card);
    record->autorelease();
    return record;
}
