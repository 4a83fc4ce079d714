/*
 * Rolls a chance once per SetTargets call and, on success, strikes the monsters listed in each
 * COUNTER_ATTACK record, at once or after the record's delay. The damage taken is stored in the
 * unit first, because CalcuDamage reads it from there.
 */
#include "units/kvLeaderSkillUnitCounterAttack.h"

#include "battle/BoardRandom.h"
#include "units/BattleFormulaUtil.h"
#include "units/COUNTER_ATTACK.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardLayer.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Array.h"

kvLeaderSkillUnitCounterAttack* kvLeaderSkillUnitCounterAttack::create(float chance) {
    auto* unit = new kvLeaderSkillUnitCounterAttack(chance);
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitCounterAttack::SetTargets(eng::Array* targets) {
    // Drawn before the null check, so the shared generator advances by one step whatever the
    // targets are. A chance of 0.25 passes for rolls 1 to 25.
    const long r = BoardRandom::shared().nextLine() % 100 + 1;
    if (static_cast<float>(r) > chance_ * 100.0f || !targets)
        return;
    for (eng::Ref* o : *targets) {
        auto* record = dynamic_cast<COUNTER_ATTACK*>(o);
        if (!record)
            continue;
        // A negative damage becomes 0; cast to unsigned as it is, it would turn into a huge value.
        damageTaken_ = record->damage > 0 ? static_cast<unsigned long>(record->damage) : 0;
        kvBattleCard* owner = ownerCard();
        for (MonsterInfomation* monster : record->monsters) {
            kvBattleCardLayer* layer = owner ? owner->getCardLayer() : nullptr;
            // The delay runs as an action on the owner's card layer; without an owner or a layer
            // the strike happens at once.
            if (record->delay > 0.0f && layer) {
                // Shared units: the strike uses the owner and damage as they are when it lands.
                eng::RefPtr<kvLeaderSkillUnitCounterAttack> self(this);
                eng::RefPtr<MonsterInfomation> target(monster);
                layer->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(record->delay),
                     eng::CallFunc::create([self, target] { self->AttackMonster(target.get()); })}));
            } else {
                AttackMonster(monster);
            }
        }
        record->done = true;
    }
}

double kvLeaderSkillUnitCounterAttack::CalcuDamage(MonsterInfomation* monster) {
    if (!ownerCard() || !monster)
        return 0.0;
    const float factor = (getAttributeMask() & kAllMask)
                             ? 1.0f
                             : BattleFormulaUtil::sharedInstance()->CalcuCardTypeFactor(
                                   GetAttribute(), monster->getAttribute());
    // The share is truncated before the factor applies: a share of 200 at factor 1.5 passes 300 to
    // overDefense.
    const unsigned long taken = toAmount(op(static_cast<float>(damageTaken_)));
    return overDefense(static_cast<double>(factor) * static_cast<double>(taken), monster);
}
