/*
 * Creates the autoreleased settings record and resets it to values that have no effect.
 */
#include "units/LEADER_SKILL_ATTRIBUTE.h"

LEADER_SKILL_ATTRIBUTE* LEADER_SKILL_ATTRIBUTE::create() {
    auto* record = new LEADER_SKILL_ATTRIBUTE();
    record->autorelease();
    return record;
}

void LEADER_SKILL_ATTRIBUTE::Init() {
    hpRatio = 1.0f;
    puzzleTimeBonus = 0;
    blockDestroyFactor = 1.0f;
}
