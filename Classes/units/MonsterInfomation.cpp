/*
 * Ties one monster's view and gauge to its battle numbers and its debuffs, which are kept one per
 * kind. Debuffs change the attack and defense totals while their turns last, deal damage over time
 * through the gauge and are counted down by TurnDownExtraStat. An attack plays its effect first
 * and lands the hit from the completion callback; the last attacker's hit also moves the battle
 * state machine on. View and gauge are optional throughout, and Clear drops them together with the
 * debuffs.
 */
#include "units/MonsterInfomation.h"

#include "battle/BoardRandom.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/AttributeColor.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/Node.h"

#include <cmath>

MonsterInfomation* MonsterInfomation::create() {
    auto* m = new MonsterInfomation();
    m->autorelease();
    return m;
}

MonsterInfomation::~MonsterInfomation() {
    // The view and gauge hang in the scene under other parents, so they have to be detached here
    // or they would outlive the monster.
    Clear();
}

unsigned long MonsterInfomation::getCurrentHp() const {
    return gaugeLayer_ ? gaugeLayer_->getCurrentHP() : 0;
}

int MonsterInfomation::getTurn() const {
    return gaugeLayer_ ? gaugeLayer_->getTurn() : 0;
}

bool MonsterInfomation::isBoss() const {
    return monsterLayer_ && monsterLayer_->getBoss();
}

int MonsterInfomation::GetTotalAttackValue() const {
    int total = attackValue_;
    // Only records with turns left count, and their attack may be negative, which lowers the
    // total.
    for (const auto& [key, stat] : extraStats_)
        if (stat.turns > 0)
            total += stat.attack;
    return total;
}

unsigned int MonsterInfomation::GetTotalDefenseValue() const {
    // A signed 64-bit sum lets negative changes meet the unsigned base without wrapping. A base of
    // 100 with changes of -30 and -80 goes to 70 and then to 0.
    long long total = defenseValue_;
    for (const auto& [key, stat] : extraStats_) {
        if (stat.turns <= 0)
            continue;
        const long long d = stat.defense;
        // A reduction larger than what is left takes the defense to 0, never below.
        if (d < 0 && -d > total)
            total = 0;
        else
            total += d;
    }
    return static_cast<unsigned int>(total);
}

void MonsterInfomation::AddExtraStat(MONSTER_INFO::EXTRA_STAT& stat) {
    MONSTER_INFO::EXTRA_STAT merged(stat);
    const unsigned long key = stat.kind;
    // One kind holds one record, so the amounts of an earlier debuff of this kind are added into
    // the new one before it is stored.
    auto it = extraStats_.find(key);
    if (it != extraStats_.end())
        merged + it->second;
    const int skill = stat.skillIdx;
    if (skill != 0) {
        const std::string icon = kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(
            "Skill_Active_DataTable", skill, "Icon");
        // The icon column decides only whether something is shown; a debuff without an icon is
        // still stored and still counts.
        if (!icon.empty()) {
            if (monsterLayer_)
                monsterLayer_->AddDebuffSkillEffect(skill, this);
            if (gaugeLayer_) {
                gaugeLayer_->AddDebuffIcon(skill);
                gaugeLayer_->SetDebuffIconTurn(skill, stat.turns);
            }
        }
    }
    extraStats_.insert_or_assign(key, merged);
}

// The pointer leads into the map, so callers can edit the record in place, but it is valid only
// until that record is erased.
MONSTER_INFO::EXTRA_STAT* MonsterInfomation::HaveSkillUnit(unsigned long mask) {
    for (auto& [key, stat] : extraStats_)
        if (stat.turns > 0 && (stat.kind & mask) != 0)
            return &stat;
    return nullptr;
}

void MonsterInfomation::TurnDownExtraStat() {
    for (auto it = extraStats_.begin(); it != extraStats_.end();) {
        MONSTER_INFO::EXTRA_STAT& stat = it->second;
        stat.turns = stat.turns - 1;
        const int skill = stat.skillIdx;
        // The test is for exactly 0 after the decrement: a record with 1 turn left is removed now,
        // while one that started at -1 moves further below 0 and stays.
        if (stat.turns == 0) {
            if (skill != 0) {
                if (monsterLayer_)
                    monsterLayer_->EndDebuffSkillEffect(skill);
                if (gaugeLayer_)
                    gaugeLayer_->RemoveDebuffIcon(skill);
            }
            // erase returns the next record, so the loop must not advance the iterator again.
            it = extraStats_.erase(it);
            continue;
        }
        if (skill != 0 && gaugeLayer_)
            gaugeLayer_->SetDebuffIconTurn(skill, stat.turns);
        ++it;
    }
}

bool MonsterInfomation::ApplyDebuff() {
    unsigned long sum = 0;
    int attribute = 0;
    // Damage from all live records lands as one hit, coloured by the last contributing record in
    // key order.
    for (const auto& [key, stat] : extraStats_) {
        if (stat.turns <= 0 || stat.dotDamage == 0)
            continue;
        sum += stat.dotDamage;
        attribute = stat.attribute;
    }
    // A monster already at 0 HP is not hit again, and false tells the caller that no damage was
    // shown.
    if (sum == 0 || !gaugeLayer_ || gaugeLayer_->getCurrentHP() == 0)
        return false;
    const ATTRIBUTE_COLOR c = GetAttributeColor(attribute);
    gaugeLayer_->SetDamageNumberColor(eng::Color3B(c.r, c.g, c.b));
    gaugeLayer_->getoutDamage(sum);
    gaugeLayer_->runAnimation("ANI_MONSTER_DAMAGE");
    return true;
}

void MonsterInfomation::Attack() {
    kvBattleLayer* battle = kvMonsterMgr::sharedInstance()->getBattleLayer();
    // A boss shakes the screen at full strength and other monsters pass 0.
    if (battle)
        battle->DefeateEarthquake(isBoss() ? 1.0f : 0.0f);
    if (monsterLayer_)
        monsterLayer_->runAnimation("ATTACK");
    kvCCBLayer* effect = monsterLayer_ ? monsterLayer_->getDamageEffectLayer() : nullptr;
    if (!effect || !effect->getAnimationManager() || !effect->getAnimationManager()->hasSequence("start")) {
        // Without an effect to wait for, the hit lands at once so that the monster turn still ends.
        ApplyAttackDamage();
        return;
    }
    effect->setVisible(true);
    retain(); // released when the effect's run completes
    effect->runAnimationWithCallback("start", this,
                                     static_cast<eng::SEL_CallFunc>(&MonsterInfomation::onAttackEffectEnd));
}

void MonsterInfomation::onAttackEffectEnd() {
    ApplyAttackDamage();
    // Must stay the last statement, because this release may destroy the monster.
    release();
}

void MonsterInfomation::ApplyAttackDamage() {
    kvBattleLayer* battle = kvMonsterMgr::sharedInstance()->getBattleLayer();
    // The hit is applied before the last-attacker check, so the party's HP is already changed when
    // the transition is scheduled.
    if (battle)
        battle->ApplyDamage(this);
    if (!isLastAttacker_)
        return;
    // Cleared before the transition is requested, so one monster turn schedules it only once.
    isLastAttacker_ = false;
    const float delay = kvMonsterMgr::attackDelay();
    if (!battle)
        return;
    // The battle state machine moves on once the last hit has had its delay.
    kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext, delay);
}

void MonsterInfomation::SetDead() {
    if (monsterLayer_) {
        // Delayed animations are stopped first so that they cannot start over the death animation.
        monsterLayer_->StopDelayAnimation();
        monsterLayer_->runAnimationWithCallback(
            "DEATH", this, static_cast<eng::SEL_CallFunc>(&MonsterInfomation::DisappearGauge));
        monsterLayer_->ClearAllDebuffSkillEffect();
    }
    // Only the icons go at once; the gauge itself disappears when the death animation calls
    // DisappearGauge.
    if (gaugeLayer_)
        gaugeLayer_->RemoveAllDebuffIcon();
    isDead_ = true;
    SetAimTargetVisible(false);
    SetActiveSkillTargetVisible(false);
}

void MonsterInfomation::DisappearGauge() {
    if (gaugeLayer_)
        gaugeLayer_->Disappear();
}

void MonsterInfomation::SetAimTargetVisible(bool visible) {
    if (monsterLayer_)
        monsterLayer_->SetVisibleAimTargetImg(visible);
}

void MonsterInfomation::SetActiveSkillTargetVisible(bool visible) {
    if (monsterLayer_)
        monsterLayer_->SetVisibleActiveSkillTargetImg(visible);
}

eng::Point MonsterInfomation::getAimCenter() const {
    if (!aimNode_)
        return eng::Point(0, 0);
    return aimNode_->convertToWorldSpace(eng::Point(0, 0));
}

namespace {
// An offset in [-range/2, range/2); an empty range (under one point) gives no offset.
float randomOffset(float range) {
    // The whole-point span bounds the draw and keeps the modulo from dividing by zero. A range of
    // 45.7 draws 0 to 44 and gives offsets from -22.85 to 21.15.
    const long span = static_cast<long>(std::trunc(range));
    if (span <= 0)
        return 0.0f;
    return static_cast<float>(BoardRandom::shared().nextLine() % span) - range * 0.5f;
}
} // namespace

eng::Point MonsterInfomation::getRandomAimCenter(bool fresh) {
    // Without a fresh draw the last point is returned, so several effects of one hit can meet at
    // the same place.
    if (!fresh)
        return hitPoint_;
    const eng::Rect area = monsterLayer_ ? monsterLayer_->GetTouchArea() : eng::Rect();
    const float a = area.size.width * 0.5f;
    // The ranges are full widths around the centre: a touch area 200 wide gives x offsets from -50
    // to 49. A boss uses a smaller share of its height, so 300 high gives -45 to 44.
    const float b = area.size.height * (isBoss() ? 0.3f : 0.5f);
    // Both draws advance the shared board generator, x before y; swapping them would change which
    // number each axis receives.
    const float dx = randomOffset(a);
    const float dy = randomOffset(b);
    const eng::Point centre = getAimCenter();
    hitPoint_ = eng::Point(centre.x + dx, centre.y + dy);
    return hitPoint_;
}

eng::Point MonsterInfomation::getMonsterFootPos() const {
    eng::Node* shadow = monsterLayer_ ? monsterLayer_->getShadow() : nullptr;
    if (!shadow)
        return eng::Point(0, 0);
    // The anchor point is converted, not the node's origin, so the foot position follows the
    // shadow's anchor.
    return shadow->convertToWorldSpace(shadow->getAnchorPointInPoints());
}

void MonsterInfomation::Clear() {
    if (gaugeLayer_)
        gaugeLayer_->removeFromParent();
    if (monsterLayer_)
        monsterLayer_->removeFromParent();
    // The pointers are reset because the layers may be gone once detached; this also makes a
    // second call, such as the destructor's, harmless.
    gaugeLayer_ = nullptr;
    monsterLayer_ = nullptr;
    extraStats_.clear();
}
