/*
 * Builds an autoreleased record of a counter's damage, delay and target monsters; objects of other
 * types are skipped and the monster pointers are borrowed.
 */
#include "units/COUNTER_ATTACK.h"

#include "units/MonsterInfomation.h"

#include "eng/base/Array.h"

COUNTER_ATTACK* COUNTER_ATTACK::create(int damage, eng::Array* objects, float delay) {
    auto* record = new COUNTER_ATTACK();
    record->damage = damage;
    record->delay = delay;
    if (objects)
        for (eng::Ref* o : *objects)
            if (auto* monster = dynamic_cast<MonsterInfomation*>(o))
                record->monsters.push_back(monster);
    record->autorelease();
    return record;
}
