/*
 * Runs the party's side of a battle: timed skill buffs and their icons, HP loss and healing,
 * leader-skill effects, and gold and rune totals. An enemy hit passes through the leader skills,
 * then the reduction buffs, may set off a counterattack, and ends in getoutHP; the heals gather an
 * amount and end in SetHpGaugeHeal. Both ends update partyHp_, the gauge and the wave record,
 * where the last two exist. Buffs live in buffs_, whose entries are released after they leave the
 * list, and the block and puzzle times are recomputed from that list. Leader skills answer by
 * filling in a record object that the caller reads straight afterwards.
 */
#include "battle/kvBattleLayer.h"

#include "battle/kvBattleGUILayer.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvSkillDebuffIconLayer.h"
#include "battle/kvStageInfo.h"
#include "data/ConfigNumber.h"
#include "data/kvCharStatus.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvUserStatus.h"
#include "eng/storage/FlushQueue.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/ADDITIONAL_ATTACK.h"
#include "units/AUTO_HEAL.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"
#include "units/COUNTER_ATTACK.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"
#include "units/MonsterInfomation.h"
#include "units/REDUCE_DAMAGE.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvLeaderSkill.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Array.h"

#include <algorithm>

// Reloads the unscaled times, so it also undoes any buff scaling of the table. The smaller of the
// configured limit and the row count decides the length, and a negative value of either counts as
// zero, leaving the table empty.
void kvBattleLayer::InitializeBlockExistTime() {
    chainExistTimes_.clear();
    auto* db = kvSqlite3Mgr::sharedInstance();
    const int k = std::max(0, ConfigNumber::readInt("CHAIN_EXIST_TIME_TABLE_MAXINDEX"));
    const int r = std::max(0, db->getRowCount("ChainExistTime"));
    for (int i = 0; i < std::min(k, r); ++i)
        chainExistTimes_.push_back(
            ConfigNumber::toFloat(db->getRowTableData("ChainExistTime", i, "existtime")));
}

// Chains count from 1, so chain 1 reads entry 0. Chains past the end share the last entry: with 4
// entries, chain 9 reads entry 3. A chain of 0 or less, or an empty table, gets explosionTime_.
float kvBattleLayer::GetModifiedExplTimeWithBuff(int chain) const {
    if (chain > 0 && !chainExistTimes_.empty()) {
        const auto n = static_cast<int>(chainExistTimes_.size());
        return chainExistTimes_[static_cast<std::size_t>(std::min(chain, n) - 1)];
    }
    return explosionTime_;
}

// The pointer is stored without a retain, and each way off the list releases it once, so the
// caller hands over its reference. Null is ignored.
void kvBattleLayer::AddBuffSkillData(BUFF_SKILL_DATA* buff) {
    if (!buff)
        return;
    showIconOfNewBuff(buff);
    buffs_.push_back(buff);
}

// Removes the first buff with this id; an id of 0 or one not in the list changes nothing.
void kvBattleLayer::DeleteBuffSkillData(int skillId) {
    if (skillId == 0)
        return;
    auto it = std::find_if(buffs_.begin(), buffs_.end(),
                           [skillId](const BUFF_SKILL_DATA* b) { return b->getSkillId() == skillId; });
    if (it == buffs_.end())
        return;
    // Erasing invalidates the iterator, so the pointer is kept aside. The release waits until the
    // buff is off the list, so that a recomputation it sets off no longer counts this buff.
    BUFF_SKILL_DATA* gone = *it;
    RemoveBuffIcon(skillId);
    buffs_.erase(it);
    gone->release();
}

// Takes one turn off each buff and drops those that reach zero: a buff at 2 stays with 1, a buff
// at 1 goes now.
void kvBattleLayer::TurnDownBuffSkillData() {
    std::vector<BUFF_SKILL_DATA*> expired;
    for (auto it = buffs_.begin(); it != buffs_.end();) {
        (*it)->setTurns((*it)->getTurns() - 1);
        SetBuffIconTurn((*it)->getSkillId(), (*it)->getTurns());
        if ((*it)->getTurns() < 1) {
            RemoveBuffIcon((*it)->getSkillId());
            expired.push_back(*it);
            it = buffs_.erase(it);
        } else {
            ++it;
        }
    }
    // Released after the list holds only live buffs, so their recomputations see the rest.
    for (BUFF_SKILL_DATA* b : expired)
        b->release();
}

void kvBattleLayer::RemoveAllBuffSkillData() {
    // While this is set, the two Calcu methods return their stored times without recomputing, so
    // the releases below do not each trigger a reload of the table.
    clearingBuffs_ = true;
    RemoveAllBuffIcon();
    std::vector<BUFF_SKILL_DATA*> all;
    // Swapping empties buffs_ before the first release, so nothing that runs during the releases
    // can reach a buff that is already gone.
    all.swap(buffs_);
    for (BUFF_SKILL_DATA* b : all)
        b->release();
    clearingBuffs_ = false;
}

// ---- party-buff icons: at most six, in the parents 1 to 6 by ascending skill id ----

namespace {
std::string skillCell(int skillId, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex("Skill_Active_DataTable", skillId,
                                                                           column);
}
} // namespace

// A skill whose Icon cell is empty gets no icon, though its buff still works. AddBuffIcon sets the
// turn count from the skill table, so the buff's own remaining turns must be written after it; a
// resumed buff may have fewer left.
void kvBattleLayer::showIconOfNewBuff(const BUFF_SKILL_DATA* buff) {
    const int id = buff->getSkillId();
    if (id == 0 || skillCell(id, "Icon").empty())
        return;
    AddBuffIcon(id);
    SetBuffIconTurn(id, buff->getTurns());
}

// A skill that already has an icon restarts that one instead of getting a second. A new icon goes
// to the parent indexed by the number already shown, so with two up it takes index 2. When the
// parents are used up the buff goes without an icon.
void kvBattleLayer::AddBuffIcon(int skillId) {
    kvSkillDebuffIconLayer* icon = nullptr;
    if (auto it = buffIcons_.find(skillId); it != buffIcons_.end()) {
        icon = it->second;
    } else {
        const std::size_t shown = buffIcons_.size();
        if (shown >= userBuffLayers_.size())
            return;
        eng::Node* parent = userBuffLayers_[shown];
        icon = addLayerFromCCBIReader<kvSkillDebuffIconLayer>("BATTLE_BUFF_R.ccbi", parent ? parent : this,
                                                              "BATTLE_BUFF_R_LAYER", true, this);
        if (!icon)
            return;
        buffIcons_[skillId] = icon;
    }
    icon->runAnimation("start");
    icon->SetIcon(skillCell(skillId, "Icon"));
    // A cell containing "instant" shows 0 turns; otherwise its number is used, with negatives
    // raised to 0.
    const std::string turns = skillCell(skillId, "persistency_1");
    icon->SetTurn(turns.find("instant") != std::string::npos
                      ? 0u
                      : static_cast<unsigned int>(std::max(0, ConfigNumber::toInt(turns))));
}

// Does nothing for a skill without an icon. Negative turns become 0 first, as the unsigned cast
// would turn -1 into a huge number.
void kvBattleLayer::SetBuffIconTurn(int skillId, int turns) {
    if (auto it = buffIcons_.find(skillId); it != buffIcons_.end())
        it->second->SetTurn(static_cast<unsigned int>(std::max(0, turns)));
}

void kvBattleLayer::RemoveBuffIcon(int skillId) {
    auto it = buffIcons_.find(skillId);
    if (it == buffIcons_.end())
        return;
    it->second->removeFromParent();
    buffIcons_.erase(it);
    // The rest close ranks in ascending skill id.
    std::size_t slot = 0;
    // The index cannot run past userBuffLayers_, because AddBuffIcon refuses to hold more icons
    // than there are parents. A null parent leaves its icon where it is.
    for (auto& [id, icon] : buffIcons_) {
        eng::Node* parent = userBuffLayers_[slot++];
        if (!parent || icon->getParent() == parent)
            continue;
        // Removal drops the old parent's reference, which could destroy the icon before it is
        // added again; the extra retain carries it across. Passing false for cleanup keeps its
        // actions running through the move.
        icon->retain();
        icon->removeFromParentAndCleanup(false);
        parent->addChild(icon);
        icon->release();
    }
}

void kvBattleLayer::RemoveAllBuffIcon() {
    for (auto& [id, icon] : buffIcons_)
        icon->removeFromParent();
    buffIcons_.clear();
}

// kindBits is a mask: a buff matches when it shares at least one bit with it. Remaining turns are
// not looked at.
bool kvBattleLayer::HaveThisSkillBuffType(int kindBits) const {
    return std::any_of(buffs_.begin(), buffs_.end(),
                       [kindBits](const BUFF_SKILL_DATA* b) { return (b->getKind() & kindBits) != 0; });
}

// Reductions compound in list order, each working on the result of the one before. The kind test
// is what makes the downcast valid, so it has to stay ahead of it.
unsigned long kvBattleLayer::GetModifiedDamageWithBuff(unsigned long damage, int attribute) const {
    for (const BUFF_SKILL_DATA* b : buffs_) {
        if (b->getKind() != BUFF_SKILL_DATA::kReduceDamage || b->getTurns() <= 0)
            continue;
        const auto* reduce = static_cast<const BUFF_REDUCE_DAMAGE*>(b);
        if (reduce->IsAttribute(attribute))
            damage = reduce->CalcuDamage(damage);
    }
    return damage;
}

float kvBattleLayer::CalcuModifiedExplTimeWithBuff() {
    if (clearingBuffs_)
        return explosionTime_;
    // Rates multiply rather than add: buffs of 0.2 and 0.5 leave 0.8 * 0.5 = 0.4 of the base time.
    // Rates of zero or less are ignored.
    float a = 1.0f;
    for (const BUFF_SKILL_DATA* b : buffs_)
        if (b->getKind() == BUFF_SKILL_DATA::kReduceExplosionTime) {
            const float v = static_cast<const BUFF_REDUCE_EXPLOSION_TIME*>(b)->getRate();
            if (v > 0.0f)
                a *= 1.0f - v;
        }
    // Starting from the base value and a freshly loaded table keeps repeated calls from
    // compounding; scaling the current values would shorten them again on each call.
    explosionTime_ = a * explosionTimeBase_;
    InitializeBlockExistTime();
    if (a != 1.0f)
        for (float& t : chainExistTimes_)
            t *= a;
    return explosionTime_;
}

// Adds up from the configured base each time, so it can be repeated without drift. Unlike the
// explosion rates these are plain seconds: a base of 10 with buffs of 3 and 2 gives 15.
float kvBattleLayer::CalcuModifiedPuzzleTimeWithBuff() {
    if (clearingBuffs_)
        return puzzleTime_;
    float t = ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");
    for (const BUFF_SKILL_DATA* b : buffs_)
        if (b->getKind() == BUFF_SKILL_DATA::kIncreasePuzzleTime) {
            const float v = static_cast<const BUFF_INCREASE_PUZZLE_TIME*>(b)->getSeconds();
            if (v > 0.0f)
                t += v;
        }
    puzzleTime_ = t;
    return puzzleTime_;
}

void kvBattleLayer::setPartyMaxHp(unsigned long hp) {
    partyMaxHp_ = static_cast<int>(hp);
}

// Works out what a monster's attack costs the party. The counterattack gets the reduced damage,
// not the raw attack, and runs before the HP is taken; a hit that takes all the remaining HP sets
// off none.
void kvBattleLayer::ApplyDamage(MonsterInfomation* monster) {
    if (!monster)
        return;
    if (puzzleField_)
        puzzleField_->boardQuake();
    unsigned long d = GetModifiedDamageWithLeaderSkill(monster);
    d = GetModifiedDamageWithBuff(d, monster->getAttribute());
    const unsigned long hp = getPartyHp();
    if (d < hp) {
        ApplyCounterAttack(d, monster);
        getoutHP(d);
        return;
    }
    // A hpRatio of exactly 1.0 skips the survival check altogether, even at full HP.
    // ApplyWillOfLife returns less than hp when the party survives and hp itself when it does not,
    // so the comparison below tells the two apart.
    if (leaderAttributes_ && leaderAttributes_->hpRatio != 1.0f) {
        const unsigned long kept = ApplyWillOfLife(d);
        if (kept < hp) {
            ApplyCounterAttack(kept, monster);
            getoutHP(kept);
            return;
        }
    }
    // A hit never takes more than the remaining HP.
    getoutHP(hp);
}

// Comparing before subtracting keeps the unsigned difference from wrapping; damage equal to or
// above the HP takes the branches below instead.
void kvBattleLayer::getoutHP(unsigned long damage) {
    const unsigned long hp = getPartyHp();
    if (damage < hp) {
        partyHp_ = static_cast<int>(hp - damage);
    } else if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar(); hero && hero->isTutorial()) {
        // The tutorial's battle cannot be lost: the last point of HP stays.
        partyHp_ = 1;
        // The gauge should show what was really lost: at 40 HP a hit of 60 shows 39.
        damage = hp > 0 ? hp - 1 : 0;
    } else {
        partyHp_ = 0;
    }
    if (timeHpGauge_) {
        const unsigned long maxHp = getPartyMaxHp();
        // A maximum of zero shows an empty gauge instead of dividing by zero.
        const float pct =
            maxHp == 0
                ? 0.0f
                : static_cast<float>(static_cast<double>(getPartyHp()) / static_cast<double>(maxHp) * 100.0);
        timeHpGauge_->ProgressFromToHpGauge(0.0f, 0.1f, -1.0f, pct);
        timeHpGauge_->SetCurrentHp(getPartyHp(), 0.0f);
        timeHpGauge_->SetDamage(damage);
    }
    if (stageRecord_)
        stageRecord_->SetRestHp(static_cast<long>(getPartyHp()));
}

// The four offsets cancel out over 0.2 seconds, and the closing MoveTo puts the map exactly on its
// starting position, whatever rounding is left. Without a map layer nothing happens.
void kvBattleLayer::earthquake() {
    eng::Node* map = mapLayer_;
    if (!map)
        return;
    const eng::Point start = map->getPosition();
    map->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.05f, eng::Point(5, 5)), eng::MoveBy::create(0.05f, eng::Point(-5, -5)),
         eng::MoveBy::create(0.05f, eng::Point(-5, 5)), eng::MoveBy::create(0.05f, eng::Point(5, -5)),
         eng::MoveTo::create(0.05f, start)}));
}

// The resting position is read at the call, before the delay has passed. After the four tilting
// moves the layer returns to that position and to a rotation of 0, half a second after the delay
// ends.
void kvBattleLayer::DefeateEarthquake(float delay) {
    const eng::Point start = getPosition();
    auto move = [](float dx, float dy, float turn) {
        return eng::Spawn::createWithTwoActions(eng::MoveBy::create(0.1f, eng::Point(dx, dy)),
                                                eng::RotateBy::create(0.1f, turn));
    };
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), move(20, 20, -2), move(-20, -20, 2),
                                     move(-20, 20, -2), move(20, -20, 2),
                                     eng::Spawn::createWithTwoActions(eng::MoveTo::create(0.1f, start),
                                                                      eng::RotateTo::create(0.1f, 0))}));
}

// The amount is added to the running total, and the display gets the total. The cast also covers a
// missing hud_, in which case just the total changes.
void kvBattleLayer::applyGoldValue(unsigned long amount) {
    goldGained_ += amount;
    if (auto* hud = dynamic_cast<kvBattleGUILayer*>(hud_))
        hud->setGold(static_cast<int>(goldGained_));
}

void kvBattleLayer::applyLuaValue(unsigned long amount) {
    runeGained_ += amount;
    if (auto* hud = dynamic_cast<kvBattleGUILayer*>(hud_))
        hud->setLua(static_cast<int>(runeGained_));
    saveRunesOfThisWave();
}

// A rune picked up survives an interrupted battle: the wave's own file is written at once.
void kvBattleLayer::saveRunesOfThisWave() {
    if (!stageRecord_)
        return;
    // Gold is deliberately not copied along with the runes: RecoverMonsterInfo counts on the
    // recorded gold being the wave's start, since fallen monsters pay theirs again on a resume.
    stageRecord_->runes = static_cast<int>(runeGained_);
    stageRecord_->SaveStageData();
    kvBattleRecoverMgr::sharedInstance()->flushes().commit(); // flushed soon, not with the next save
}

// The configuration value only switches the heal on; the amount is the party's own heal.
void kvBattleLayer::StageEndAutoHeal() {
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    if (ConfigNumber::readInt("STAGE_COMPLETE_COMPEN_HEAL") == 0 || !party || party->getCards().empty())
        return;
    unsigned long sum = 0;
    for (const kvBattleCard* card : party->getCards())
        sum += static_cast<unsigned long>(std::max(0, card->GetTotalHealValue()));
    if (sum == 0)
        return;
    // HP at or above the maximum gives 0 here instead of a wrapped unsigned difference. At 900 of
    // 1000 a sum of 250 is cut to 100.
    const unsigned long missing = getPartyMaxHp() > getPartyHp() ? getPartyMaxHp() - getPartyHp() : 0;
    SetHpGaugeHeal(std::min(sum, missing), 0.0f, 0.1f);
}

// Leader skills in the damage pipeline and the leader-skill turn. The leader (party slot 0) acts
// first, then the helper (slot 5) when the party has one.

kvBattleCard* kvBattleLayer::helperCard() {
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    if (!party || party->getCards().size() <= 5)
        return nullptr;
    return party->getCard(5);
}

// Common path for the leader skills: the record travels as the skill's single target and carries
// the result back. Callers read it as soon as this returns, so the owner must be set before
// SetTargets. True means a skill received the record, not that it acted; callers that need to know
// check done as well. A null card or a skill index of 0 gives false and leaves the record
// untouched.
bool kvBattleLayer::applyLeaderSkill(kvBattleCard* card, eng::Ref* record) {
    if (!card || !record || card->getLeaderSkillIndex().get() == 0)
        return false;
    kvLeaderSkill* skill =
        kvLeaderSkillMgr::sharedInstance()->GetLeaderSkill(card->getLeaderSkillIndex().get());
    if (!skill)
        return false;
    eng::Array* targets = eng::Array::create();
    targets->addObject(record);
    skill->SetOwner(card);
    skill->SetTargets(targets);
    return true;
}

float kvBattleLayer::GetModifiedTimeWithLeaderSkill(float t) const {
    return leaderAttributes_ ? t * leaderAttributes_->blockDestroyFactor : t;
}

float kvBattleLayer::GetBonusPuzzleTime() const {
    return leaderAttributes_ ? static_cast<float>(leaderAttributes_->puzzleTimeBonus) : 0.0f;
}

unsigned long kvBattleLayer::GetModifiedDamageWithLeaderSkill(MonsterInfomation* monster) {
    if (!monster)
        return 0;
    const int attack = monster->GetTotalAttackValue();
    // A negative attack cast to unsigned would become enormous, so it counts as 0.
    unsigned long d = attack > 0 ? static_cast<unsigned long>(attack) : 0;
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    for (kvBattleCard* card : {party ? party->getCard(0) : nullptr, helperCard()}) {
        // Each record starts from the damage left by the previous skill, so the helper reduces
        // what the leader let through. A missing card leaves the value as it is.
        REDUCE_DAMAGE* hit = REDUCE_DAMAGE::create(d, monster->getAttribute());
        if (applyLeaderSkill(card, hit))
            d = hit->damage;
    }
    return d;
}

// Returns the damage to take, not the HP left. The share of HP held before the hit decides: with
// hpRatio 0.5 and a maximum of 1000, a party at 600 takes 599 and keeps 1, while one at 400 takes
// all 400. At 1 HP a successful check returns 0.
unsigned long kvBattleLayer::ApplyWillOfLife(unsigned long damage) const {
    const unsigned long hp = getPartyHp();
    if (hp > damage)
        return damage;
    const unsigned long maxHp = getPartyMaxHp();
    if (hp == 0 || maxHp == 0 || !leaderAttributes_)
        return hp;
    const float ratio = static_cast<float>(hp) / static_cast<float>(maxHp);
    return ratio >= leaderAttributes_->hpRatio ? hp - 1 : hp;
}

void kvBattleLayer::ApplyCounterAttack(unsigned long damage, MonsterInfomation* monster) {
    const float t = ConfigNumber::readFloat("DAMAGE_EFFECT_TIME");
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    const bool fired = RunCounterAttackSkill(party ? party->getCard(0) : nullptr, monster, damage, t);
    // When the leader's counter fired, the helper's comes 0.4 seconds after it, so the two do not
    // start together; otherwise the helper keeps the normal delay.
    if (kvBattleCard* helper = helperCard())
        RunCounterAttackSkill(helper, monster, damage, fired ? t + 0.4f : t);
}

bool kvBattleLayer::RunCounterAttackSkill(kvBattleCard* card, MonsterInfomation* monster,
                                          unsigned long damage, float delay) {
    if (!monster)
        return false;
    eng::Array* attacker = eng::Array::create();
    attacker->addObject(monster);
    // The record takes a signed int, so larger damage is capped at INT32_MAX instead of turning
    // negative.
    COUNTER_ATTACK* counter =
        COUNTER_ATTACK::create(static_cast<int>(std::min<unsigned long>(damage, INT32_MAX)), attacker, delay);
    return applyLeaderSkill(card, counter) && counter->done;
}

// The HP itself changes at once; delay and duration are passed on to the gauge alone. The amount
// handed to SetHeal is the one requested, which is why callers cut it to the missing HP first.
void kvBattleLayer::SetHpGaugeHeal(unsigned long amount, float delay, float duration) {
    const unsigned long before = getPartyHp();
    const unsigned long maxHp = getPartyMaxHp();
    // Limiting the amount before adding keeps the sum from overflowing, and the outer limit stops
    // at the maximum: 950 plus 100 with a maximum of 1000 gives 1000, and stageHealed_ grows by
    // 50.
    const unsigned long after = std::min(before + std::min(amount, maxHp), maxHp);
    stageHealed_ += static_cast<int>(after - before);
    partyHp_ = static_cast<int>(after);
    if (timeHpGauge_ && maxHp > 0) {
        timeHpGauge_->SetHeal(amount, delay);
        // Percentages are cut to whole numbers, so 999 of 1000 shows as 99 and the gauge reads
        // full at the real maximum.
        const auto pct = [maxHp](unsigned long v) {
            return static_cast<float>(
                std::min(100, static_cast<int>(static_cast<double>(v) / static_cast<double>(maxHp) * 100.0)));
        };
        timeHpGauge_->ProgressFromToHpGauge(delay, duration, pct(before), pct(after));
        timeHpGauge_->SetCurrentHp(after, 0.0f);
    }
    if (stageRecord_)
        stageRecord_->SetRestHp(static_cast<long>(after));
}

// The leader's and the helper's skills each get a fresh record with the whole party in it, and
// their heals add up. The result is 1.0 when there was a heal, even at full HP where the applied
// amount is 0, and 0.0 otherwise.
float kvBattleLayer::ApplyCardHeal() {
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    if (!party)
        return 0.0f;
    unsigned long sum = 0;
    for (kvBattleCard* card : {party->getCard(0), helperCard()}) {
        eng::Array* cards = eng::Array::create();
        for (kvBattleCard* c : party->getCards())
            cards->addObject(c);
        AUTO_HEAL* heal = AUTO_HEAL::create(0, cards);
        if (applyLeaderSkill(card, heal))
            sum += heal->heal;
    }
    if (sum == 0)
        return 0.0f;
    const unsigned long missing = getPartyMaxHp() > getPartyHp() ? getPartyMaxHp() - getPartyHp() : 0;
    SetHpGaugeHeal(std::min(sum, missing), 0.0f, 0.1f);
    return 1.0f;
}

// Offers the skill the monsters alive at this moment, so a delayed call sees the field as it is
// then. True needs both a skill that took the record and its done flag.
bool kvBattleLayer::RunAdditionalAttackSkill(kvBattleCard* card) {
    eng::Array* monsters = eng::Array::create();
    std::vector<MonsterInfomation*> alive;
    kvMonsterMgr::sharedInstance()->getAliveMonster(alive, 0);
    for (MonsterInfomation* m : alive)
        monsters->addObject(m);
    ADDITIONAL_ATTACK* attack = ADDITIONAL_ATTACK::create(monsters);
    return applyLeaderSkill(card, attack) && attack->done;
}

float kvBattleLayer::ApplyAdditionalAttack(float) {
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    const bool fired = RunAdditionalAttackSkill(party ? party->getCard(0) : nullptr);
    if (!helperCard())
        return 0.2f;
    const float delay = fired ? 0.5f : 0.0f;
    // The callback captures nothing and looks up the party, layer and helper when it runs, since
    // they may have changed during the delay. A helper gone by then is passed as null, which
    // applyLeaderSkill turns down.
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([] {
                                         if (kvBattleCardMgr* p = kvBattleCardMgr::existingInstance())
                                             if (kvBattleLayer* layer = p->getBattleFieldLayer())
                                                 layer->RunAdditionalAttackSkill(helperCard());
                                     })}));
    return delay + 0.2f;
}

// Adds up the heal buffs that still have turns left, counting negative amounts as 0, and applies
// them as one heal. Returns 0.5 whenever the sum is above zero, even if the party was already at
// full HP.
float kvBattleLayer::ApplyBuff(float delay) {
    unsigned long sum = 0;
    for (const BUFF_SKILL_DATA* b : buffs_)
        if (b->getKind() == BUFF_SKILL_DATA::kHeal && b->getTurns() > 0) {
            const int amount = static_cast<const BUFF_HEAL*>(b)->getAmount();
            sum += amount > 0 ? static_cast<unsigned long>(amount) : 0;
        }
    if (sum == 0)
        return 0.0f;
    const unsigned long missing = getPartyMaxHp() > getPartyHp() ? getPartyMaxHp() - getPartyHp() : 0;
    SetHpGaugeHeal(std::min(sum, missing), delay, 0.1f);
    return 0.5f;
}
