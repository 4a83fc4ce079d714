#include "battle/kvBattleLayer.h"

#include "battle/kvBattleMgr.h"
#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"
#include "framework/addLayerFromCCBIReader.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInterval.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <cstdlib>

kvBattleLayer* kvBattleLayer::create() {
    auto* layer = new kvBattleLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

kvBattleLayer::kvBattleLayer() {
    explosionTime_ = ConfigNumber::readFloat("PUZ_EXPLOS_TIMER_SECOND");
    explosionTimeBase_ = explosionTime_;
    puzzleTime_ = ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");
    InitializeBlockExistTime();
}

void kvBattleLayer::InitializeBlockExistTime() {
    chainExistTimes_.clear();
    auto* db = kvSqlite3Mgr::sharedInstance();
    const int k = std::max(0, ConfigNumber::readInt("CHAIN_EXIST_TIME_TABLE_MAXINDEX"));
    const int r = std::max(0, db->getRowCount("ChainExistTime"));
    for (int i = 0; i < std::min(k, r); ++i)
        chainExistTimes_.push_back(
            ConfigNumber::toFloat(db->getRowTableData("ChainExistTime", i, "existtime")));
}

float kvBattleLayer::GetModifiedExplTimeWithBuff(int chain) const {
    if (chain > 0 && !chainExistTimes_.empty()) {
        const auto n = static_cast<int>(chainExistTimes_.size());
        return chainExistTimes_[static_cast<std::size_t>(std::min(chain, n) - 1)];
    }
    return explosionTime_;
}

void kvBattleLayer::AddBuffSkillData(BUFF_SKILL_DATA* buff) {
    if (buff)
        buffs_.push_back(buff);
}

void kvBattleLayer::DeleteBuffSkillData(int skillId) {
    if (skillId == 0)
        return;
    auto it = std::find_if(buffs_.begin(), buffs_.end(),
                           [skillId](const BUFF_SKILL_DATA* b) { return b->getSkillId() == skillId; });
    if (it == buffs_.end())
        return;
    BUFF_SKILL_DATA* gone = *it;
    buffs_.erase(it);
    gone->release();
}

void kvBattleLayer::TurnDownBuffSkillData() {
    std::vector<BUFF_SKILL_DATA*> expired;
    for (auto it = buffs_.begin(); it != buffs_.end();) {
        (*it)->setTurns((*it)->getTurns() - 1);
        if ((*it)->getTurns() < 1) {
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
    clearingBuffs_ = true;
    std::vector<BUFF_SKILL_DATA*> all;
    all.swap(buffs_);
    for (BUFF_SKILL_DATA* b : all)
        b->release();
    clearingBuffs_ = false;
}

bool kvBattleLayer::HaveThisSkillBuffType(int kindBits) const {
    return std::any_of(buffs_.begin(), buffs_.end(),
                       [kindBits](const BUFF_SKILL_DATA* b) { return (b->getKind() & kindBits) != 0; });
}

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
    float a = 1.0f;
    for (const BUFF_SKILL_DATA* b : buffs_)
        if (b->getKind() == BUFF_SKILL_DATA::kReduceExplosionTime) {
            const float v = static_cast<const BUFF_REDUCE_EXPLOSION_TIME*>(b)->getRate();
            if (v > 0.0f)
                a *= 1.0f - v;
        }
    explosionTime_ = a * explosionTimeBase_;
    InitializeBlockExistTime();
    if (a != 1.0f)
        for (float& t : chainExistTimes_)
            t *= a;
    return explosionTime_;
}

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

kvBattleLayer::~kvBattleLayer() {
    RemoveAllBuffSkillData();
    for (kvComboLayer* counter : comboCounters_)
        counter->release();
}

void kvBattleLayer::setPuzzleLayer(eng::Node* puzzleLayer) {
    puzzleLayer_ = puzzleLayer;
    if (!puzzleLayer_ || comboBonus_)
        return;
    comboBonus_ = addLayerFromCCBIReader<kvComboLayer>("BATTLE_COMBO_UI.ccbi", puzzleLayer_, "kvComboLayer",
                                                       true, this);
    if (comboBonus_)
        comboBonus_->SetNumber(0);
    comboBonusNumber_ = 0;
}

namespace {
void centreOn(eng::Node* node, const eng::Point& p) {
    const eng::Size size = node->getContentSize();
    node->setPosition(p.x - size.width * 0.5f, p.y - size.height * 0.5f);
}
} // namespace

void kvBattleLayer::ShowComboCount(int n, const eng::Point& p) {
    if (n == -1) {
        if (comboBonus_) {
            comboBonus_->SetNumber(static_cast<unsigned int>(std::max(comboBonusNumber_, 0)));
            comboBonus_->runAnimation("ANI_COMBONUS_OUT");
        }
        return;
    }
    if (n == 0) {
        comboBonusNumber_ = 0;
        if (comboBonus_) {
            comboBonus_->SetNumber(0);
            comboBonus_->runAnimation("ANI_COMBONUS_IN");
        }
        return;
    }
    if (puzzleLayer_) {
        if (auto* counter = addLayerFromCCBIReader<kvComboLayer>("BATTLE_COMBO2_UI.ccbi", puzzleLayer_,
                                                                 "kvComboLayer", true, this)) {
            centreOn(counter, p);
            counter->SetNumber(static_cast<unsigned int>(n));
            counter->runAnimation("ANI_COMBO_IN");
            counter->retain();
            comboCounters_.push_back(counter);
        }
    }
    comboBonusNumber_ = lastCombo_ = n;
    maxCombo_ = std::max(maxCombo_, n);
}

void kvBattleLayer::RemoveComboLayer() {
    for (kvComboLayer* counter : comboCounters_) {
        counter->removeFromParent();
        counter->release();
    }
    comboCounters_.clear();
}

void kvBattleLayer::ShowChainCount(int attribute, int chain, const eng::Point& p) {
    if (!chainCounter_ && puzzleLayer_)
        chainCounter_ = addLayerFromCCBIReader<kvChainLayer>("BATTLE_CHAIN_UI.ccbi", puzzleLayer_,
                                                             "kvChainLayer", true, this);
    if (chainCounter_) {
        centreOn(chainCounter_, p);
        chainCounter_->SetNumber(static_cast<unsigned int>(std::max(chain, 0)));
        chainCounter_->runAnimation("ANI_CHAIN_IN");
    }
    kvBattleCardMgr::sharedInstance()->ShowChainCount(attribute, chain);
    if (chain > maxChain_)
        maxChainAttribute_ = attribute;
    maxChain_ = std::max(maxChain_, chain);
}

void kvBattleLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name)
        return;
    if (boost::algorithm::iequals(name, "ANI_COMBO_IN")) {
        // A counter already taken off the screen leaves the list; the bonus display takes the number.
        for (auto it = comboCounters_.begin(); it != comboCounters_.end(); ++it) {
            kvComboLayer* counter = *it;
            if (counter->isRunning())
                continue;
            counter->removeFromParent();
            counter->release();
            comboCounters_.erase(it);
            break;
        }
        if (comboBonus_) {
            comboBonus_->SetNumber(static_cast<unsigned int>(std::max(comboBonusNumber_, 0)));
            comboBonus_->runAnimation("ANI_COMBONUS_IN");
        }
    } else if (boost::algorithm::iequals(name, "ANI_COMBONUS_OUT")) {
        comboBonusNumber_ = 0;
        if (comboBonus_)
            comboBonus_->ToNumber(0, 0.3f);
    }
}

bool kvBattleLayer::SetAttackTarget(const eng::Point& p) {
    MonsterInfomation* monster = kvMonsterMgr::sharedInstance()->GetMonster(p);
    if (!monster)
        return false;
    // Tapping the aim target again clears it; another monster becomes the aim target.
    kvBattleMgr* battle = kvBattleMgr::sharedInstance();
    if (MonsterInfomation* current = battle->GetAimTarget())
        current->SetAimTargetVisible(false);
    if (battle->GetAimTarget() == monster) {
        battle->SetAimTargeting(nullptr);
    } else {
        battle->SetAimTargeting(monster);
        monster->SetAimTargetVisible(true);
    }
    return true;
}

void kvBattleLayer::ShowTimebar(bool shown) {
    if (timeHpGauge_) {
        timeHpGauge_->setTimeMode(shown);
        timeHpGauge_->runAnimation(shown ? "ANI_HP_ACTIONTURN" : "ANI_HP_PUZZLETURN");
    }
    timeBarShown_ = shown;
}

void kvBattleLayer::timeAlert() {
    ++timeAlerts_;
    if (timeHpGauge_) {
        timeHpGauge_->runAnimation("ANI_TIME");
        timeHpGauge_->ShowTimeAlert();
    }
}

eng::Node* kvBattleLayer::getBattleChildNode(int index) const {
    if (index < 0 || index >= kBattleChildNodeCount)
        return nullptr;
    return childNodes_[static_cast<std::size_t>(index)];
}

void kvBattleLayer::setBattleChildNode(int index, eng::Node* node) {
    if (index < 0 || index >= kBattleChildNodeCount)
        return;
    childNodes_[static_cast<std::size_t>(index)] = node;
    // Both indexes name the one "SKILL_ACTIVE_LAYER" node.
    if (index == kSkillActiveLayer)
        childNodes_[kSkillActiveLayer2] = node;
    else if (index == kSkillActiveLayer2)
        childNodes_[kSkillActiveLayer] = node;
}

void kvBattleLayer::setPartyMaxHp(unsigned long hp) {
    partyMaxHp_ = static_cast<int>(hp);
}

void kvBattleLayer::ApplyDamage(MonsterInfomation* monster) {
    if (!monster)
        return;
    if (puzzleField_)
        puzzleField_->boardQuake();
    // Leader-skill cuts, counter-attacks and will of life come with the skills.
    const int attack = monster->GetTotalAttackValue();
    const unsigned long d = GetModifiedDamageWithBuff(attack > 0 ? static_cast<unsigned long>(attack) : 0,
                                                      monster->getAttribute());
    getoutHP(std::min(d, getPartyHp()));
}

void kvBattleLayer::getoutHP(unsigned long damage) {
    const unsigned long hp = getPartyHp();
    partyHp_ = static_cast<int>(damage < hp ? hp - damage : 0);
    if (timeHpGauge_) {
        const unsigned long maxHp = getPartyMaxHp();
        const float pct =
            maxHp == 0
                ? 0.0f
                : static_cast<float>(static_cast<double>(getPartyHp()) / static_cast<double>(maxHp) * 100.0);
        timeHpGauge_->ProgressFromToHpGauge(0.0f, 0.1f, -1.0f, pct);
        timeHpGauge_->SetCurrentHp(getPartyHp(), 0.0f);
        timeHpGauge_->SetDamage(damage);
    }
}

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

void kvBattleLayer::applyGoldValue(unsigned long amount) {
    goldGained_ += amount;
}

void kvBattleLayer::applyLuaValue(unsigned long amount) {
    runeGained_ += amount;
}
