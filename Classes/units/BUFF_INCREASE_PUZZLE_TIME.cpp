/*
 * Has the battle layer recompute the puzzle time when the buff is destroyed, and saves the seconds
 * behind the base data.
 */
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"

#include "battle/ResumeBytes.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"

BUFF_INCREASE_PUZZLE_TIME::~BUFF_INCREASE_PUZZLE_TIME() {
    // A buff outliving the battle's machine finds no battle layer to update.
    if (!kvBattleFSM::CanUseInstance())
        return;
    // The machine may exist without a battle layer, and then nothing is recomputed.
    if (kvBattleLayer* layer = kvBattleFSM::sharedInstance()->getBattleLayer())
        layer->CalcuModifiedPuzzleTimeWithBuff();
}

bool BUFF_INCREASE_PUZZLE_TIME::SaveData(ResumeBytes& out) const {
    BUFF_SKILL_DATA::SaveData(out);
    out.putPair(seconds_);
    return true;
}

bool BUFF_INCREASE_PUZZLE_TIME::LoadData(ResumeBytes& in) {
    SecureInt v;
    // The base part must be read first, as it was written first.
    if (!BUFF_SKILL_DATA::LoadData(in) || !in.getPair(v, "buff seconds"))
        return false;
    seconds_ = v;
    return true;
}
