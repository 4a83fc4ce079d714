/*
 * Carries out a leader skill's extra attack on the monsters listed in ADDITIONAL_ATTACK records.
 * SetTargets walks the records and calls AttackMonster for each monster; that takes the amount
 * from CalcuDamage and then updates gauge, view, aim, death check and damage log in turn. The
 * attacker is the owner card, so SetOwner must have been given a kvBattleCard, or nothing is hit.
 */
#include "units/kvLeaderSkillUnitAdditionalAttack.h"

#include "battle/kvBattleLayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "framework/AttributeColor.h"
#include "units/ADDITIONAL_ATTACK.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/base/Array.h"

namespace {
// One observer serves all units; an empty function counts as false, so passing null to setObserver
// turns the trace off.
kvLeaderSkillUnitAdditionalAttack::Observer& observer() {
    static kvLeaderSkillUnitAdditionalAttack::Observer o;
    return o;
}
} // namespace

void kvLeaderSkillUnitAdditionalAttack::setObserver(Observer o) {
    observer() = std::move(o);
}

kvLeaderSkillUnitAdditionalAttack* kvLeaderSkillUnitAdditionalAttack::create() {
    auto* unit = new kvLeaderSkillUnitAdditionalAttack(7);
    unit->autorelease();
    return unit;
}

void kvLeaderSkillUnitAdditionalAttack::SetTargets(eng::Array* targets) {
    if (!targets)
        return;
    for (eng::Ref* o : *targets) {
        auto* record = dynamic_cast<ADDITIONAL_ATTACK*>(o);
        if (!record)
            continue;
        for (MonsterInfomation* monster : record->monsters)
            AttackMonster(monster);
        // Marks that the record had monsters to go through, even if AttackMonster skipped them as
        // dead.
        if (!record->monsters.empty())
            record->done = true;
    }
}

// A hit is worth at least 1: r = 500 against defense 120 gives 380, r = 120 against 120 gives 1. A
// null monster counts as defense 0.
double kvLeaderSkillUnitAdditionalAttack::overDefense(double r, MonsterInfomation* monster) {
    const double d = monster ? static_cast<double>(monster->GetTotalDefenseValue()) : 0.0;
    return r <= d ? 1.0 : r - d;
}

double kvLeaderSkillUnitAdditionalAttack::CalcuDamage(MonsterInfomation* monster) {
    kvBattleCard* owner = ownerCard();
    if (!owner || !monster)
        return 0.0;
    // The cut to an integer comes before the defense: attack 301 with multiply 1.5 is 451.5, so r
    // = 451, and defense 100 leaves 351.
    const int r = toSigned(op(static_cast<float>(owner->GetTotalAttackValue())));
    return overDefense(static_cast<double>(r), monster);
}

void kvLeaderSkillUnitAdditionalAttack::AttackMonster(MonsterInfomation* monster) {
    kvBattleCard* owner = ownerCard();
    if (!owner || !monster || !monster->isAlive())
        return;
    const double d = CalcuDamage(monster);
    owner->RunSkillAttackAnimation();
    const unsigned long damage = toAmount(d);
    if (kvMonsterGaugeLayer* gauge = monster->getGaugeLayer()) {
        const ATTRIBUTE_COLOR c = GetAttributeColor(owner->getAttribute());
        gauge->SetDamageNumberColor(eng::Color3B(c.r, c.g, c.b));
        gauge->getoutDamage(damage);
        // Read after getoutDamage, so that the prediction starts from the HP as it stands after
        // this hit.
        monster->setPredictedHp(monster->getCurrentHp());
        gauge->runAnimation("ANI_MONSTER_DAMAGE");
    }
    if (kvMonsterLayer* view = monster->getMonsterLayer())
        view->runAnimation("BEATEN");
    // existingInstance() gives null once the party is deleted, and the shake is then left out.
    if (kvBattleCardMgr* party = kvBattleCardMgr::existingInstance())
        if (kvBattleLayer* battle = party->getBattleFieldLayer())
            battle->earthquake();
    if (monster->getCurrentHp() == 0) {
        // The aim and its marker are dropped before deadCheck, so neither still points at this
        // monster when the check runs.
        if (kvBattleMgr* volleys = kvBattleMgr::existingInstance())
            volleys->SetAimTargeting(nullptr);
        monster->SetAimTargetVisible(false);
        kvMonsterMgr::sharedInstance()->deadCheck();
    }
    // The full amount is logged, not cut to the HP the monster had left.
    kvBattleRecoverMgr::sharedInstance()->LogSingleDamage(damage, owner->getAttribute());
    if (observer())
        observer()(*this, monster, damage);
}
