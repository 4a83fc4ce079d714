/*
 * Writes and reads the skill id and turns pairs that every buff record begins with, and keeps
 * floats as masked integers by bit pattern.
 */
#include "units/BUFF_SKILL_DATA.h"

#include "battle/ResumeBytes.h"

#include <bit>

bool BUFF_SKILL_DATA::SaveData(ResumeBytes& out) const {
    out.putPair(skillId_);
    out.putPair(turns_);
    return true;
}

bool BUFF_SKILL_DATA::LoadData(ResumeBytes& in) {
    SecureInt id, turns;
    // Both pairs are read before either field changes, so a failed read leaves the buff as it was.
    if (!in.getPair(id, "buff skill id") || !in.getPair(turns, "buff turns"))
        return false;
    skillId_ = id;
    turns_ = turns;
    return true;
}

SecureInt BUFF_SKILL_DATA::floatPair(float v) {
    return SecureInt(std::bit_cast<int>(v));
}

float BUFF_SKILL_DATA::pairFloat(const SecureInt& v) {
    return std::bit_cast<float>(v.get());
}
