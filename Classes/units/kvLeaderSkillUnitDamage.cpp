/*
 * Lowers the damage of REDUCE_DAMAGE records in place, so several units cut one after another,
 * each from what is left.
 */
#include "units/kvLeaderSkillUnitDamage.h"

#include "units/REDUCE_DAMAGE.h"

#include "eng/base/Array.h"

kvLeaderSkillUnitDamage* kvLeaderSkillUnitDamage::create() {
    auto* unit = new kvLeaderSkillUnitDamage();
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitDamage::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets) {
        auto* hit = dynamic_cast<REDUCE_DAMAGE*>(o);
        if (!hit)
            continue;
        const unsigned mask = getAttributeMask();
        const int a = hit->attribute;
        // Attribute 3 needs bit 8 of the mask. The range check keeps the shift valid.
        if (!(mask & kAllMask) && !(a > 0 && a < 31 && (mask & (1u << a))))
            continue;
        const unsigned long cut = toAmount(op(static_cast<float>(hit->damage)));
        // The damage is unsigned, so a larger cut must not be subtracted.
        hit->damage = cut < hit->damage ? hit->damage - cut : 0;
    }
}
