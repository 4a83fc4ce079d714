/*
 * Builds an autoreleased record of one hit's damage and the attacker's attribute.
 */
#include "units/REDUCE_DAMAGE.h"

REDUCE_DAMAGE* REDUCE_DAMAGE::create(unsigned long damage, int attribute) {
    auto* record = new REDUCE_DAMAGE();
    record->damage = damage;
    record->attribute = attribute;
    record->autorelease();
    return record;
}
