/*
 * Stores the rate as a masked pair behind the base class's skill id and turns for save and resume,
 * and has the battle layer recompute the explosion times when the buff is destroyed.
 */
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"

#include "battle/ResumeBytes.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"

BUFF_REDUCE_EXPLOSION_TIME::~BUFF_REDUCE_EXPLOSION_TIME() {
    // A buff outliving the battle's machine finds no battle layer to update.
    if (!kvBattleFSM::CanUseInstance())
        return;
    if (kvBattleLayer* layer = kvBattleFSM::sharedInstance()->getBattleLayer())
        layer->CalcuModifiedExplTimeWithBuff();
}

bool BUFF_REDUCE_EXPLOSION_TIME::SaveData(ResumeBytes& out) const {
    BUFF_SKILL_DATA::SaveData(out);
    out.putPair(rate_);
    return true;
}

bool BUFF_REDUCE_EXPLOSION_TIME::LoadData(ResumeBytes& in) {
    SecureInt v;
    // The base pairs lie first in the stream, so they must be read before the rate.
    if (!BUFF_SKILL_DATA::LoadData(in) || !in.getPair(v, "buff rate"))
        return false;
    rate_ = v;
    return true;
}
