/*
 * Saves and loads the heal amount after the base data; a failed read leaves the amount as it was.
 */
#include "units/BUFF_HEAL.h"

#include "battle/ResumeBytes.h"

bool BUFF_HEAL::SaveData(ResumeBytes& out) const {
    BUFF_SKILL_DATA::SaveData(out);
    out.putPair(amount_);
    return true;
}

bool BUFF_HEAL::LoadData(ResumeBytes& in) {
    SecureInt v;
    if (!BUFF_SKILL_DATA::LoadData(in) || !in.getPair(v, "buff amount"))
        return false;
    amount_ = v;
    return true;
}
