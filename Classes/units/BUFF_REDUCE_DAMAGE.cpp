/*
 * Tells which attributes the buff covers and scales the damage; rate and mask are saved after the
 * base data.
 */
#include "units/BUFF_REDUCE_DAMAGE.h"

#include "battle/ResumeBytes.h"

bool BUFF_REDUCE_DAMAGE::SaveData(ResumeBytes& out) const {
    BUFF_SKILL_DATA::SaveData(out);
    out.putPair(rate_);
    out.putInt(attributeMask_);
    return true;
}

bool BUFF_REDUCE_DAMAGE::LoadData(ResumeBytes& in) {
    SecureInt rate;
    std::int32_t mask = 0;
    if (!BUFF_SKILL_DATA::LoadData(in) || !in.getPair(rate, "reduce-damage rate") ||
        !in.getInt(mask, "reduce-damage attribute mask"))
        return false;
    rate_ = rate;
    attributeMask_ = mask;
    return true;
}

bool BUFF_REDUCE_DAMAGE::IsAttribute(int attribute) const {
    // Bit 64 covers every attribute, even one outside the range below.
    if (attributeMask_ & 64)
        return true;
    // The range keeps the shift valid; mask 5 covers attributes 0 and 2.
    return attribute >= 0 && attribute < 31 && (attributeMask_ & (1 << attribute)) != 0;
}

unsigned long BUFF_REDUCE_DAMAGE::CalcuDamage(unsigned long damage) const {
    // The rate is the share that remains: 1001 at 0.75 gives 750.
    const float reduced = static_cast<float>(damage) * getRate();
    return reduced > 0.0f ? static_cast<unsigned long>(reduced) : 0UL;
}
