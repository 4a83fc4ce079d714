/*
 * Builds an autoreleased record of the monsters found in an array; other objects are skipped, and
 * a null array gives an empty record.
 */
#include "units/ADDITIONAL_ATTACK.h"

#include "units/MonsterInfomation.h"

#include "eng/base/Array.h"

ADDITIONAL_ATTACK* ADDITIONAL_ATTACK::create(eng::Array* objects) {
    auto* record = new ADDITIONAL_ATTACK();
    if (objects)
        for (eng::Ref* o : *objects)
            if (auto* monster = dynamic_cast<MonsterInfomation*>(o))
                record->monsters.push_back(monster);
    record->autorelease();
    return record;
}
