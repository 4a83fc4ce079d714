#include "battle/kvBattleLayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleGUILayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBattleResult.h"
#include "battle/kvBattleStageInfoLayer.h"
#include "battle/kvBlock.h"
#include "battle/kvBoardLayer.h"
#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvSkillDebuffIconLayer.h"
#include "battle/kvStageInfo.h"
#include "data/ConfigNumber.h"
#include "data/SAreaInfoFile.h"
#include "data/kvCharStatus.h"
#include "data/kvException.h"
#include "data/kvJsonText.h"
#include "data/kvNetworkMgr.h"
#include "data/kvNetworkSender.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvStaticSAreaDB.h"
#include "data/kvUserStatus.h"
#include "eng/node/Sprite.h"
#include "eng/storage/FlushQueue.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvPopUpMgr.h"
#include "framework/kvSceneChangeMgr.h"
#include "framework/kvScenes.h"
#include "framework/kvSoundMgr.h"
#include "front/kvTutorialProgress.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"
#include "shop/kvBattleShopPopupLayer.h"
#include "social/kvUserHelperMgr.h"
#include "units/ADDITIONAL_ATTACK.h"
#include "units/AUTO_HEAL.h"
#include "units/BUFF_ATTACK_UP.h"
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
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"
#include "world/kvMoveAreaLayer.h"
#include "world/kvSmallAreaLayer.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/base/Array.h"
#include "eng/base/Bool.h"
#include "eng/base/Log.h"
#include "eng/director/Director.h"
#include "eng/node/NineSliceSprite.h"
#include "eng/node/TextLabel.h"
#include "eng/texture/TextureCache.h"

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

namespace {
// The battle layer whose quest facts the analytics read.
const kvBattleLayer*& questSourceOwner() {
    static const kvBattleLayer* owner = nullptr;
    return owner;
}
} // namespace

kvBattleLayer::kvBattleLayer() {
    leaderAttributes_ = LEADER_SKILL_ATTRIBUTE::create();
    leaderAttributes_->Init();
    leaderAttributes_->retain();
    explosionTime_ = ConfigNumber::readFloat("PUZ_EXPLOS_TIMER_SECOND");
    explosionTimeBase_ = explosionTime_;
    puzzleTime_ = ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");
    InitializeBlockExistTime();
    // The quest events of the analytics read the stage being played.
    questSourceOwner() = this;
    kvFiveRocks::setQuestSource([](const kvBattleLayer* layer) {
        kvQuestFacts q;
        kvUserStatus* user = kvUserStatus::Instance();
        q.stage = user->currentSArea;
        q.clearedBefore = user->isCleared != 0;
        q.newestStage = user->isFirstPlay != 0;
        q.startTime = user->stageStartTime();
        if (layer) {
            q.turns = layer->getTotalTurns();
            q.maxCombo = layer->maxCombo();
        }
        return q;
    });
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
    if (!buff)
        return;
    showIconOfNewBuff(buff);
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
    RemoveBuffIcon(skillId);
    buffs_.erase(it);
    gone->release();
}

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
    clearingBuffs_ = true;
    RemoveAllBuffIcon();
    std::vector<BUFF_SKILL_DATA*> all;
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

void kvBattleLayer::showIconOfNewBuff(const BUFF_SKILL_DATA* buff) {
    const int id = buff->getSkillId();
    if (id == 0 || skillCell(id, "Icon").empty())
        return;
    AddBuffIcon(id);
    SetBuffIconTurn(id, buff->getTurns());
}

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
    const std::string turns = skillCell(skillId, "persistency_1");
    icon->SetTurn(turns.find("instant") != std::string::npos
                      ? 0u
                      : static_cast<unsigned int>(std::max(0, ConfigNumber::toInt(turns))));
}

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
    for (auto& [id, icon] : buffIcons_) {
        eng::Node* parent = userBuffLayers_[slot++];
        if (!parent || icon->getParent() == parent)
            continue;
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
    kvPuzzleGame::forgetLayer(this);
    // A newer battle layer keeps its own.
    if (questSourceOwner() == this) {
        questSourceOwner() = nullptr;
        kvFiveRocks::setQuestSource(nullptr);
    }
    RemoveAllBuffSkillData();
    if (leaderAttributes_)
        leaderAttributes_->release();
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
    // Each wave's record keeps its own highest combo, the clearing turn's included.
    if (stageRecord_ && n > stageRecord_->GetMaxCombo())
        stageRecord_->SetMaxCombo(n);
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
    if (stageRecord_ && chain > stageRecord_->GetMaxChain()) {
        stageRecord_->SetMaxChain(chain);
        stageRecord_->SetChainAttribute(attribute);
    }
}

void kvBattleLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name)
        return;
    if (LayoutBinding::sameName(name, "fireblast")) {
        attackOverlayBusy_ = false;
        if (puzzleField_)
            puzzleField_->unlockBoard();
        kvMonsterMgr::sharedInstance()->deadCheck();
        if (!kvMonsterMgr::sharedInstance()->checkAliveMonster())
            kvBattleFSM::sharedInstance()->changeState();
    } else if (LayoutBinding::sameName(name, "clear")) {
        after(1.0f, &kvBattleLayer::showResult);
    } else if (LayoutBinding::sameName(name, "Attack_Fireblast")) {
        if (puzzleField_)
            puzzleField_->lockBoard();
    } else if (LayoutBinding::sameName(name, "Appered_Puzzle")) {
        actionTurnLook_ = true;
    } else if (LayoutBinding::sameName(name, "GAMEOVER")) {
        after(1.0f, &kvBattleLayer::showGameOver);
    } else if (LayoutBinding::sameName(name, "ANI_STAGENUM_IN")) {
        bannerEnded();
    } else if (LayoutBinding::sameName(name, "AttackTurn1_Attack")) {
        kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext, 0.0f);
    } else if (LayoutBinding::sameName(name, "AttackTurn2_Attack")) {
        if (attackOverlay_)
            attackOverlay_->setVisible(false);
    } else if (LayoutBinding::sameName(name, "ANI_COMBO_IN")) {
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
    } else if (LayoutBinding::sameName(name, "ANI_COMBONUS_OUT")) {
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
    unsigned long d = GetModifiedDamageWithLeaderSkill(monster);
    d = GetModifiedDamageWithBuff(d, monster->getAttribute());
    const unsigned long hp = getPartyHp();
    if (d < hp) {
        ApplyCounterAttack(d, monster);
        getoutHP(d);
        return;
    }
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

void kvBattleLayer::getoutHP(unsigned long damage) {
    const unsigned long hp = getPartyHp();
    if (damage < hp) {
        partyHp_ = static_cast<int>(hp - damage);
    } else if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar(); hero && hero->isTutorial()) {
        // The tutorial's battle cannot be lost: the last point of HP stays.
        partyHp_ = 1;
        damage = hp > 0 ? hp - 1 : 0;
    } else {
        partyHp_ = 0;
    }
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
    if (stageRecord_)
        stageRecord_->SetRestHp(static_cast<long>(getPartyHp()));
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
    stageRecord_->runes = static_cast<int>(runeGained_);
    stageRecord_->SaveStageData();
    kvBattleRecoverMgr::sharedInstance()->flushes().commit(); // flushed soon, not with the next save
}

// ---- layout binding and set-up ----

namespace {
struct NamedNode {
    const char* name;
    int index; // in getBattleChildNode, -1 for the nodes outside the table
};
const NamedNode kBattlefieldNames[] = {
    {"BG_LAYER", 0},
    {"BACK_MON_LAYER", kvBattleLayer::kBackMonLayer},
    {"BOSS_MON_LAYER", kvBattleLayer::kBossMonLayer},
    {"FRONT_MON_LAYER", kvBattleLayer::kFrontMonLayer},
    {"BG_EFFECT_LAYER", 4},
    {"MONSTER_TARGET_LAYER", kvBattleLayer::kMonsterTargetLayer},
    {"PUZZLE_LAYER", kvBattleLayer::kPuzzleLayer},
    {"SKILL_ACTIVE_LAYER", kvBattleLayer::kSkillActiveLayer},
    {"ATTACK_EFFECT_LAYER", kvBattleLayer::kAttackEffectLayer},
    {"ATTACK_EFFECT_LAYER_B", kvBattleLayer::kAttackEffectLayerB},
    {"ATTACK_EFFECT_LAYER_M", kvBattleLayer::kAttackEffectLayerM},
    {"SKILL_ACTIVE_LAYER", kvBattleLayer::kSkillActiveLayer2},
    {"DAMAGE_EFFECT_LAYER", kvBattleLayer::kDamageEffectLayer},
    {"GAUGE_LAYER", kvBattleLayer::kGaugeLayer},
    {"STATE_LAYER", kvBattleLayer::kStateLayer},
};

kvStageInfoFromNetwork* stageRecord() {
    return kvStageInfoFromNetwork::Instance();
}

std::string label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

std::string tableCell(const char* table, int row, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(table, row, column);
}

void accountIds(std::string& account, std::string& character) {
    USER_INFO user;
    kvUserStatus::Instance()->getUserInfo(user);
    account = user.accountId;
    character.clear();
    if (kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar()) {
        CHAR_INFO info;
        hero->getCharInfo(info);
        character = info.charId;
    }
}
} // namespace

bool kvBattleLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    bool bound = false;
    // Every name is tested: the one "SKILL_ACTIVE_LAYER" fills two entries.
    for (const NamedNode& n : kBattlefieldNames) {
        if (!LayoutBinding::sameName(name, n.name))
            continue;
        bound = true;
        if (n.index == 0)
            bgLayer_ = node;
        else if (n.index == 4)
            bgEffectLayer_ = node;
        else
            childNodes_[static_cast<std::size_t>(n.index)] = node;
    }
    if (LayoutBinding::sameName(name, "blockInfos"))
        blockInfos_ = node, bound = true;
    if (LayoutBinding::sameName(name, "CARD_LAYER"))
        cardLayer_ = node, bound = true;
    if (LayoutBinding::sameName(name, "boardLayer"))
        boardLayerNode_ = node, bound = true;
    if (LayoutBinding::sameName(name, "GrayLayer"))
        grayNine_ = node, bound = true;
    if (LayoutBinding::sameName(name, "TXT_RECENT_STAGE"))
        txtRecentStage_ = node, bound = true;
    if (LayoutBinding::sameName(name, "TXT_MAX_STAGE"))
        txtMaxStage_ = node, bound = true;
    for (int i = 0; i < 6; ++i) {
        const std::string buff = "USER_BUFF_LAYER" + std::to_string(i + 1);
        if (LayoutBinding::sameName(name, buff.c_str()))
            userBuffLayers_[static_cast<std::size_t>(i)] = node, bound = true;
    }
    return bound;
}

kvCCBLayer* kvBattleLayer::loadOverlay(const char* file, const char* root, eng::Node* parent, bool visible) {
    return addLayerFromCCBIReader<kvCCBLayer>(file, parent ? parent : this, root, visible, this);
}

void kvBattleLayer::after(float delay, void (kvBattleLayer::*step)()) {
    runAction(eng::Sequence::create({eng::DelayTime::create(std::max(0.0f, delay)),
                                     eng::CallFunc::create([this, step] { (this->*step)(); })}));
}

void kvBattleLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    hideProgress();
    InitializeBlockExistTime();
    kvBattleMgr::sharedInstance()->reset();
    goldGained_ = runeGained_ = 0;
    eng::Node* state = getBattleChildNode(kStateLayer);
    hud_ = loadOverlay("BATTLE_TOP_INFO.ccbi", "kvBattleGUILayer", state, true);
    showHudTotals();

    eng::Node* puzzle = getBattleChildNode(kPuzzleLayer);
    puzzleField_ = dynamic_cast<kvPuzzleFieldLayer*>(puzzle);
    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
    game->setBattleLayer(this);
    kvMonsterMgr::sharedInstance()->setBattleLayer(this);

    attackOverlay_ = loadOverlay("BATTLE_ATTACK.ccbi", "kvCCBLayer", state, false);
    clearOverlay_ = loadOverlay("BATTLE_CLEAR.ccbi", "kvCCBLayer", state, false);
    gameOverOverlay_ = loadOverlay("BATTLE_GAMEOVER.ccbi", "BATTLE_GAMEOVER_LAYER", state, false);
    stageBanner_ = loadOverlay("BATTLE_STAGE.ccbi", "BATTLE_STAGE_LAYER", state, false);
    bossBanner_ = loadOverlay("BATTLE_BOSS_STAGE.ccbi", "BATTLE_STAGE_LAYER", state, false);

    timeHpGauge_ = addLayerFromCCBIReader<kvPuzzleTimeHpGaugeLayer>(
        "BATTLE_TIMEHP.ccbi", puzzle ? puzzle : this, "kvPuzzleTimeHpGaugeLayer", true, nullptr);
    if (timeHpGauge_) {
        timeHpGauge_->ProgressFromToHpGauge(0.0f, 0.0f, -1.0f, 100.0f);
        if (timeHpGauge_->getTimeGauge1())
            game->setTimebar(timeHpGauge_->getTimeGauge1()->getBar());
    }
    if (puzzleField_) {
        puzzleField_->setBlockInfos(blockInfos_);
        puzzleField_->setCardLayer(cardLayer_);
        puzzleField_->SetBoardLayer(dynamic_cast<eng::Layer*>(boardLayerNode_));
        puzzleField_->SetGraySprite(dynamic_cast<eng::NineSliceSprite*>(grayNine_));
        puzzleField_->lockBoard();
    }
    grayLayer_ = grayNine_;
    setPuzzleLayer(puzzle);

    kvBattleCardMgr::sharedInstance()->setBattleFieldLayer(this);
    kvBattleFSM* fsm = kvBattleFSM::sharedInstance();
    fsm->setBattleLayer(this);
    fsm->reset();

    setBackground(stageRecord()->getSAreaDataInfo(0, "MapCCBIIndex"));
    explosionTime_ = ConfigNumber::readFloat("PUZ_EXPLOS_TIMER_SECOND");
    explosionTimeBase_ = explosionTime_;
    puzzleTime_ = ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");

    // Saved waves come with the resume records; a new battle starts at wave 1.
    const int savedWaves = loadSavedWaves();
    showStageInfoField(waveIndex_ + 1, stageRecord()->getWaveCount());
    kvBattleMgr::sharedInstance()->setAimLayer(getBattleChildNode(kMonsterTargetLayer));
    attackOverlayBusy_ = false;
    if (puzzleField_) {
        puzzleField_->SettingBattleCard();
        setPartyMaxHp(puzzleField_->totalCardHp());
        setPartyHp(puzzleField_->totalCardHp());
    }
    startOrRestoreStageRecord(savedWaves);
    stageStartHp_ = partyHp_.get();
    if (stageRecord_) {
        stageRecord_->SetRestHp(static_cast<long>(getPartyHp()));
        stageRecord_->SetBuffSkillData(&GetBuffSkillData());
    }
    if (timeHpGauge_)
        timeHpGauge_->SetCurrentHp(getPartyHp(), 0.0f);
    setTouchMode(eng::Layer::TouchMode::OneByOne);
    setTouchEnabled(true);
}

// ---- waves ----

void kvBattleLayer::showStageInfoField(int wave, int count) {
    if (auto* t = dynamic_cast<eng::TextLabel*>(txtRecentStage_))
        t->setString(std::to_string(wave));
    if (auto* t = dynamic_cast<eng::TextLabel*>(txtMaxStage_))
        t->setString(std::to_string(count));
    if (wave == count) {
        if (bossBanner_)
            bossBanner_->runAnimation("ANI_STAGENUM_IN");
        else
            after(0.0f, &kvBattleLayer::bannerEnded);
        return;
    }
    if (stageBanner_) {
        if (auto* banner = dynamic_cast<kvBattleStageInfoLayer*>(stageBanner_))
            banner->setStageInfo(wave, count);
        stageBanner_->runAnimation("ANI_STAGENUM_IN");
    } else {
        after(0.0f, &kvBattleLayer::bannerEnded);
    }
}

void kvBattleLayer::bannerEnded() {
    kvBattleFSM::sharedInstance()->runFSM();
    after(restoringBoard_ ? 1.8f : 1.0f, &kvBattleLayer::stageChange);
}

void kvBattleLayer::showNextWaveBanner() {
    showStageInfoField(waveIndex_ + 2, stageRecord()->getWaveCount());
    eng::TextureCache::getInstance()->removeUnusedTextures();
}

void kvBattleLayer::stageChange() {
    setStage(kvBattleMgr::sharedInstance()->nextStage());
}

void kvBattleLayer::setStage(int wave) {
    waveIndex_ = wave - 1;
    kvStageInfoFromNetwork* stage = stageRecord();
    if (waveIndex_ < 0 || waveIndex_ >= stage->getWaveCount())
        return;
    setBackground(stage->getSAreaDataInfo(waveIndex_, "MapCCBIIndex"));
    kvMonsterMgr* mobs = kvMonsterMgr::sharedInstance();
    mobs->clearMonster();
    for (kvCCBLayer* effect : beatenEffects_)
        effect->removeFromParent();
    beatenEffects_.clear();

    kvSqlite3Mgr* db = kvSqlite3Mgr::sharedInstance();
    const std::string r = db->getConfigTable("MONSTER_COLOR_FIX_R"),
                      g = db->getConfigTable("MONSTER_COLOR_FIX_G"),
                      b = db->getConfigTable("MONSTER_COLOR_FIX_B");
    int front = 0, back = 0;
    for (int s = 0; s < 5; ++s) {
        int m = stage->getSAreaMonsterInfo(waveIndex_, s, "mobIdx");
        if (m <= 0)
            continue;
        if (tableCell("BattleData_Monster", m, "ccbi").empty())
            m = 381;
        const int set = stage->getSAreaDataInfo(waveIndex_, "IdxPosIdx");
        if (set == 0)
            continue;
        const std::string column = "PosIdx" + std::to_string(s + 1);
        const std::string posText = tableCell("SizeSetIdxToPosIdx", set, column.c_str());
        char* end = nullptr;
        const long p = std::strtol(posText.c_str(), &end, 10);
        if (posText.empty() || end == posText.c_str() || p <= 0)
            continue;
        const int pos = static_cast<int>(p);
        const bool boss = tableCell("BattleData_Monster", m, "boss") == "1";
        const bool isFront = ConfigNumber::toInt(tableCell("BattleData_Position", pos, "front")) == 1;
        const float scale = ConfigNumber::toFloat(tableCell("BattleData_Position", pos, "scale"));
        eng::Node* parent = getBattleChildNode(boss      ? kBossMonLayer
                                               : isFront ? kFrontMonLayer
                                                         : kBackMonLayer);
        if (!parent)
            parent = this;
        eng::Layer* holder = eng::Layer::create();
        holder->setAnchorPoint(eng::Point(0, 0));
        holder->setPosition(ConfigNumber::toFloat(tableCell("BattleData_Position", pos, "pos_x")),
                            ConfigNumber::toFloat(tableCell("BattleData_Position", pos, "pos_y")));
        holder->setTouchEnabled(false);
        holder->setScale(scale);
        parent->addChild(holder);
        MonsterInfomation* monster = mobs->addMonster(holder, waveIndex_, s, m, scale, boss);
        if (!monster)
            continue;
        kvMonsterLayer* view = monster->getMonsterLayer();
        if (view && !isFront) {
            eng::Color3B colour;
            if (!r.empty() && !g.empty() && !b.empty()) {
                colour = eng::Color3B(static_cast<std::uint8_t>(ConfigNumber::toInt(r)),
                                      static_cast<std::uint8_t>(ConfigNumber::toInt(g)),
                                      static_cast<std::uint8_t>(ConfigNumber::toInt(b)));
            } else {
                const auto v = static_cast<std::uint8_t>(
                    std::clamp(static_cast<int>(ConfigNumber::toFloat(
                                                    tableCell("BattleData_Position", pos, "shadow_level")) *
                                                255.0f),
                               0, 255));
                colour = eng::Color3B(v, v, v);
            }
            view->setColor(colour);
            for (eng::Node* child : view->getChildren())
                if (auto* sprite = dynamic_cast<eng::Sprite*>(child))
                    sprite->setColor(colour);
        }
        if (view)
            view->initFX(monster->getAimCenter());
        float t = 0.0f;
        if (boss) {
            t = static_cast<float>(front) * 0.3f;
        } else if (isFront) {
            t = static_cast<float>(front) * 0.3f;
            ++front;
        } else {
            t = static_cast<float>(back) * 0.3f + static_cast<float>(front) * 0.3f;
            ++back;
        }
        appearDelays_.push_back(t);
        if (view) {
            view->runAnimation("APPEAR", 0.0f, t);
            if (kvMonsterGaugeLayer* gauge = monster->getGaugeLayer()) {
                gauge->setVisible(false);
                gauge->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(t), eng::CallFunc::create([gauge] { gauge->Appear(); })}));
            }
            loadDamageEffect(monster, m);
            view->setAttackEffectParent(getBattleChildNode(!isFront                 ? kAttackEffectLayerB
                                                           : (pos == 1 || pos == 9) ? kAttackEffectLayerM
                                                                                    : kAttackEffectLayer));
        }
    }
    if (restoringMonsters_) {
        RecoverMonsterInfo();
        restoringMonsters_ = false;
    } else {
        AddMonsterInfo();
    }
    if (stageRecord_) {
        SaveStageInfo(true);
        TryToSaveRecoverFile();
    }
    wavePlaced_ = true;
    // The board opens only once the wave stands (a swap before it could "clear" an empty wave).
    if (kvBattleFSM::sharedInstance()->currentState() == kvBattleFSM::kSkillTurn && puzzleField_)
        puzzleField_->unlockBoard();
}

// The one damage-effect layer of a monster, by its row's attack type; none when the type has no
// layout (its hits then land at once).
kvCCBLayer* kvBattleLayer::loadDamageEffect(MonsterInfomation* monster, int monsterRow) {
    kvMonsterLayer* view = monster ? monster->getMonsterLayer() : nullptr;
    if (!view)
        return nullptr;
    const int attType = ConfigNumber::toInt(tableCell("BattleData_Monster", monsterRow, "AttType"));
    const std::string file = tableCell("Resource_damage_effect_type", attType, "ccbi");
    kvCCBLayer* hit =
        file.empty() ? nullptr
                     : loadOverlay(file.c_str(), "kvCCBLayer", getBattleChildNode(kDamageEffectLayer), false);
    view->setDamageEffectLayer(hit);
    if (hit)
        beatenEffects_.push_back(hit);
    return hit;
}

void kvBattleLayer::setBackground(int map) {
    mapBgm_ = tableCell("BattleData_Map", map, "bgm");
    if (mapBgm_ != playingBgm_) {
        kvSoundMgr::instance()->stopBGM();
        if (!mapBgm_.empty())
            kvSoundMgr::instance()->playBGM(mapBgm_, true);
        playingBgm_ = mapBgm_;
    }
    const std::string original = tableCell("BattleData_Map", map, "originalTexture");
    const std::string modified = tableCell("BattleData_Map", map, "modifiedTexture");
    std::vector<std::string> substitution;
    if (!original.empty() && !modified.empty())
        substitution = {original, modified};
    if (mapLayerCCB_) {
        mapLayerCCB_->removeFromParent();
        mapLayerCCB_ = nullptr;
        mapLayer_ = nullptr;
        mapEffectLayer_ = nullptr;
    }
    const std::string file = tableCell("BattleData_Map", map, "ccbi");
    if (file.empty() || !bgLayer_)
        return;
    mapLayerCCB_ = addLayerFromCCBIReader<kvCCBLayer>(file, bgLayer_, "kvCCBLayer", true, this, true,
                                                      substitution.empty() ? nullptr : &substitution);
    mapLayer_ = mapLayerCCB_;
    const std::string effect = tableCell("BattleData_Map", map, "effect_ccbi");
    if (mapLayerCCB_ && !effect.empty())
        mapEffectLayer_ =
            addLayerFromCCBIReader<kvCCBLayer>(effect, mapLayerCCB_, "kvCCBLayer", true, nullptr);
}

// ---- turn operations ----

float kvBattleLayer::boardInitialize() {
    if (puzzleField_)
        puzzleField_->initializeBlock();
    if (restoringBoard_)
        startBlockStateRestore();
    ShowTimebar(false);
    return 0.0f;
}

void kvBattleLayer::puzzleBoardAppear(bool actionTurn) {
    if (actionTurn == actionTurnLook_)
        return;
    actionTurnLook_ = actionTurn;
    runAnimation(actionTurn ? "ANI_ACTIONTURN" : "ANI_PUZZLETURN");
}

void kvBattleLayer::timeTurn() {
    if (puzzleField_)
        puzzleField_->activeSkillLock(true);
    ShowTimebar(true);
    setMenuEnabled(false);
}

void kvBattleLayer::boardReset() {
    if (puzzleField_) {
        puzzleField_->activeSkillLock(true);
        puzzleField_->unlockBoard();
    }
    kvSoundMgr::instance()->playSE(21, false);
}

void kvBattleLayer::checkBoardEnter() {
    if (puzzleField_)
        puzzleField_->lockBoard();
}

void kvBattleLayer::checkBoardExit() {
    kvSoundMgr::instance()->playSE(20, false);
    if (attackOverlay_) {
        attackOverlay_->setVisible(true);
        attackOverlay_->runAnimation("AttackTurn1_Attack");
    } else {
        kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext, 0.0f);
    }
    attackOverlayBusy_ = true;
    ShowTimebar(false);
}

void kvBattleLayer::skillTurn() {
    TurnDownBuffSkillData();
    if (puzzleField_) {
        puzzleField_->activeSkillLock(false);
        if (wavePlaced_)
            puzzleField_->unlockBoard();
    }
    RunAniAttackTurn2_Attack();
    setMenuEnabled(true);
    attackOverlayBusy_ = false;
}

void kvBattleLayer::RunAniAttackTurn2_Attack() {
    if (attackOverlay_ && attackOverlay_->isVisible())
        attackOverlay_->runAnimation("AttackTurn2_Attack");
}

void kvBattleLayer::lockBoard(bool lock) {
    if (!puzzleField_)
        return;
    if (lock) {
        puzzleField_->lockBoard();
        kvSoundMgr::instance()->playSE(21, false);
    } else {
        puzzleField_->unlockBoard();
    }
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
    const unsigned long missing = getPartyMaxHp() > getPartyHp() ? getPartyMaxHp() - getPartyHp() : 0;
    SetHpGaugeHeal(std::min(sum, missing), 0.0f, 0.1f);
}

void kvBattleLayer::sendClearCohort() {
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    if (!hero)
        return;
    SCENARIO_AREA_INFO progress;
    hero->getScenarioAreaInfo(progress);
    const int a = progress.areaOrder.get(), b = progress.sareaOrder.get();
    if (kvUserStatus::Instance()->currentSArea == 10 * a + b) {
        const std::string cohort = std::to_string(a) + "-" + std::to_string(b);
        kvFiveRocks::instance()->SendUserCohort(1, cohort.c_str());
    }
}

// The wave records of the resume files: one per wave, numbered by its wave, written at each wave
// start and skill turn, and the finished wave's once more when the next one's is made, so that a
// battle killed mid-stage resumes at its wave and reports the waves before it whole.
void kvBattleLayer::AddStageInfo() {
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    RECOVER_BATTLE::kvStageInfo* finished = stageRecord_;
    // The battle manager counts the wave being fought from 1: the next wave's index.
    stageRecord_ = mgr->AddStageInfo(kvBattleMgr::sharedInstance()->getWaveCounter());
    stageRecord_->SetRestHp(static_cast<long>(getPartyHp()));
    stageRecord_->gold = static_cast<int>(goldGained_);
    stageRecord_->runes = static_cast<int>(runeGained_);
    stageRecord_->SetBuffSkillData(&GetBuffSkillData());
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    for (int slot = 0; slot < 6; ++slot) {
        stageRecord_->AddCardInfo();
        const kvBattleCard* card = party ? party->getCard(slot) : nullptr;
        if (card && card->getAttribute() != 0)
            stageRecord_->SetCardInfo(slot, card->getStaticInfo().dataIndex,
                                      card->getActiveSkillCount().get());
    }
    SaveStageInfo(true);
    // At load the first wave's files wait for its first turn.
    if (stageRecord_->getNumber() == 0)
        return;
    // The finished wave's last turn (its hits, combo and rest HP) goes to its files, then the new
    // record's, which a resume now starts at.
    if (finished && !mgr->SaveStageInfo(finished->getNumber())) {
        unschedule(eng_schedule_selector(kvBattleLayer::showPopupOfWriteFailureLater));
        scheduleOnce(eng_schedule_selector(kvBattleLayer::showPopupOfWriteFailureLater), 0.5f);
    }
    TryToSaveRecoverFile();
}

void kvBattleLayer::SaveStageInfo(bool full) {
    RECOVER_BATTLE::kvStageInfo* record = stageRecord_;
    if (!record)
        return;
    UpdateCardActiveSkillTurnInfoForRecover(-1);
    UpdateMonsterInfo();
    UpdateBlockState();
    record->turns = stageTurns_;
    if (full) {
        record->gold = static_cast<int>(goldGained_);
        record->runes = static_cast<int>(runeGained_);
    }
}

void kvBattleLayer::UpdateCardActiveSkillTurnInfoForRecover(int slot) {
    if (!stageRecord_)
        return;
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    for (int i = 0; i < 6; ++i) {
        if (slot >= 0 && i != slot)
            continue;
        const kvBattleCard* card = party->getCard(i);
        if (card && card->getAttribute() != 0)
            stageRecord_->SetCardInfo(i, card->getStaticInfo().dataIndex, card->getActiveSkillCount().get());
    }
}

void kvBattleLayer::UpdateMonsterInfo() {
    if (!stageRecord_ || restoringMonsters_)
        return;
    const std::vector<MonsterInfomation*>& mobs = kvMonsterMgr::sharedInstance()->monsters();
    for (std::size_t i = 0; i < mobs.size(); ++i) {
        RECOVER_BATTLE::kvMonsterData* entry = stageRecord_->GetMonsterData(static_cast<int>(i));
        if (!entry)
            continue;
        const MonsterInfomation* m = mobs[i];
        entry->hp = static_cast<std::uint32_t>(m->getCurrentHp());
        entry->attackTurn = m->getGaugeLayer() ? m->getGaugeLayer()->getTurn() : -1;
        entry->ClearData();
        for (const auto& [kind, stat] : m->getExtraStats())
            entry->debuffs.push_back(std::make_unique<MONSTER_INFO::EXTRA_STAT>(stat));
    }
}

void kvBattleLayer::AddMonsterInfo() {
    if (!stageRecord_)
        return;
    const std::vector<MonsterInfomation*>& mobs = kvMonsterMgr::sharedInstance()->monsters();
    for (std::size_t i = 0; i < mobs.size(); ++i) {
        RECOVER_BATTLE::kvMonsterData* entry = stageRecord_->GetMonsterData(static_cast<int>(i));
        if (!entry)
            entry = stageRecord_->AddMonsterInfo();
        if (!entry)
            continue;
        entry->hp = static_cast<std::uint32_t>(mobs[i]->getCurrentHp());
        entry->attackTurn = mobs[i]->getGaugeLayer() ? mobs[i]->getGaugeLayer()->getTurn() : -1;
    }
}

// While the saved board is being put back the record keeps the saved kinds.
void kvBattleLayer::UpdateBlockState() {
    if (!stageRecord_ || restoringBoard_)
        return;
    RECOVER_BATTLE::kvPuzzleInfo::Blocks blocks;
    const auto kinds = kvPuzzleGame::sharedInstance()->rules().kinds();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = kinds[i];
    stageRecord_->SetBlockState(blocks);
}

// The files are flushed and renamed on the resume manager's worker, so no frame waits for the disk;
// a failed write, found then or later, asks once, half a second later, whether to try again or play
// on without saving.
bool kvBattleLayer::TryToSaveRecoverFile() {
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    if (!stageRecord_ || mgr->count() == 0)
        return false;
    if (mgr->SaveStageInfo(stageRecord_->getNumber())) {
        schedule(eng_schedule_selector(kvBattleLayer::watchRecoverFile));
        return true;
    }
    unschedule(eng_schedule_selector(kvBattleLayer::showPopupOfWriteFailureLater));
    scheduleOnce(eng_schedule_selector(kvBattleLayer::showPopupOfWriteFailureLater), 0.5f);
    return false;
}

void kvBattleLayer::watchRecoverFile(float) {
    const kvBattleRecoverMgr::SaveState state = kvBattleRecoverMgr::sharedInstance()->pollSaves();
    if (state == kvBattleRecoverMgr::SaveState::Pending)
        return;
    unschedule(eng_schedule_selector(kvBattleLayer::watchRecoverFile));
    if (state == kvBattleRecoverMgr::SaveState::Failed) {
        unschedule(eng_schedule_selector(kvBattleLayer::showPopupOfWriteFailureLater));
        scheduleOnce(eng_schedule_selector(kvBattleLayer::showPopupOfWriteFailureLater), 0.5f);
    }
}

// One question at a time: its retry writes the record as it is then.
void kvBattleLayer::showPopupOfWriteFailureLater(float) {
    if (writeFailurePopup_ && kvPopUpMgr::instance()->getCurrentPopup() == writeFailurePopup_)
        return;
    ShowPopupOfWriteFailure();
}

void kvBattleLayer::ShowPopupOfWriteFailure() {
    kvCommonPopupLayer* popup = s_ShowPopup(label("LAB_NOTICE_BATTLESAVE1_DESC").c_str(),
                                            label("LAB_NOTICE_BATTLESAVE1_TITLE").c_str(), this,
                                            eng_callfunc_selector(kvBattleLayer::retryRecoverFile),
                                            eng_callfunc_selector(kvBattleLayer::ClearAllThisStageInfo));
    writeFailurePopup_ = popup;
    if (popup) {
        popup->setText(POPUP_LABEL_YES, label("LAB_RETRY"));
        popup->setText(POPUP_LABEL_NO, label("LAB_NOSAVE_BTN"));
    }
}

void kvBattleLayer::retryRecoverFile() {
    writeFailurePopup_ = nullptr;
    TryToSaveRecoverFile();
}

// The current wave's record and its files go; the battle plays on without one until the next wave.
void kvBattleLayer::ClearAllThisStageInfo() {
    writeFailurePopup_ = nullptr;
    if (!stageRecord_)
        return;
    const int number = stageRecord_->getNumber();
    stageRecord_ = nullptr;
    kvBattleRecoverMgr::sharedInstance()->RemoveStageInfo(number);
}

// ---- resuming a battle from its saved waves ----

int kvBattleLayer::loadSavedWaves() {
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    mgr->ClearData();
    const int saved = mgr->LoadFullStageInfo() ? mgr->count() : 0;
    waveIndex_ = 0;
    for (int i = 1; i < saved; ++i) {
        ++waveIndex_;
        kvBattleMgr::sharedInstance()->nextStage();
    }
    return saved;
}

void kvBattleLayer::startOrRestoreStageRecord(int savedWaves) {
    if (savedWaves <= 0) {
        restoringMonsters_ = restoringBoard_ = false;
        AddStageInfo();
        return;
    }
    restoringMonsters_ = restoringBoard_ = true;
    boardRestoreIndex_ = 0;
    stageRecord_ = kvBattleRecoverMgr::sharedInstance()->GetStageInfo(savedWaves - 1);
    const unsigned long maxHp = getPartyMaxHp();
    const long saved = stageRecord_->GetRestHp();
    partyHp_ = static_cast<int>(std::clamp<long>(saved, 0, static_cast<long>(maxHp)));
    if (timeHpGauge_)
        timeHpGauge_->ProgressFromToHpGauge(
            0.0f, 0.0f, -1.0f,
            maxHp == 0
                ? 0.0f
                : static_cast<float>(static_cast<double>(getPartyHp()) / static_cast<double>(maxHp) * 100.0));
    RecoverBattleStage();
}

void kvBattleLayer::RecoverBattleStage() {
    RECOVER_BATTLE::kvStageInfo* record = stageRecord_;
    if (!record)
        return;
    kvBattleCardMgr* party = kvBattleCardMgr::sharedInstance();
    for (int slot = 0; slot < 6; ++slot) {
        kvBattleCard* card = party->getCard(slot);
        if (!card)
            continue;
        const int index = record->GetCardIndex(slot);
        if (index == -1 || index != card->getStaticInfo().dataIndex)
            continue;
        const int turns = record->GetCardActiveSkillTurn(slot);
        card->setActiveSkillCount(turns == -1 ? -1 : turns + 1);
    }
    applyGoldValue(static_cast<unsigned long>(std::max(0, record->gold.get())));
    applyLuaValue(static_cast<unsigned long>(std::max(0, record->runes.get())));
    // The wave's counters go on from the saved ones, so the report keeps the turns fought before.
    stageTurns_ = std::max(0, record->turns.get());
    continuesUsed_ = std::max(0, record->continues.get());
    // The battle's highest combo and chain are the highest of its waves so far.
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    for (int i = 0; i < mgr->count(); ++i) {
        const RECOVER_BATTLE::kvStageInfo* wave = mgr->GetStageInfo(i);
        maxCombo_ = std::max(maxCombo_, wave->GetMaxCombo());
        if (wave->GetMaxChain() > maxChain_) {
            maxChain_ = wave->GetMaxChain();
            maxChainAttribute_ = wave->GetChainAttribute();
        }
    }
    if (RECOVER_BATTLE::kvUserInfo* user = record->userInfo())
        for (BUFF_SKILL_DATA* buff : user->TakeBuffSkillData()) {
            if (buff->getKind() == BUFF_SKILL_DATA::kAttackUp) {
                auto* up = static_cast<BUFF_ATTACK_UP*>(buff);
                for (kvBattleCard* card : party->getCards()) {
                    const int attribute = card->getAttribute();
                    if (attribute <= 0)
                        continue;
                    const bool byAttribute =
                        attribute < 31 && (up->getAttributeMask() & ((1 << attribute) | 0x40)) != 0;
                    const int type = card->getStaticInfo().cardType;
                    const bool byType = type >= 0 && type < 31 && (up->getCardTypeMask() & (1 << type)) != 0;
                    if (byAttribute || byType)
                        up->SetTarget(card);
                }
            }
            buff->setTurns(buff->getTurns() + 1);
            AddBuffSkillData(buff);
            if (buff->getKind() == BUFF_SKILL_DATA::kReduceExplosionTime)
                CalcuModifiedExplTimeWithBuff();
            else if (buff->getKind() == BUFF_SKILL_DATA::kIncreasePuzzleTime)
                CalcuModifiedPuzzleTimeWithBuff();
        }
}

// The saved kinds come back one block a frame over the newly dealt board.
void kvBattleLayer::startBlockStateRestore() {
    boardRestoreIndex_ = 0;
    schedule(eng_schedule_selector(kvBattleLayer::RecoverBlockState), 0.0001f);
}

void kvBattleLayer::RecoverBlockState(float) {
    const RECOVER_BATTLE::kvPuzzleInfo::Blocks* saved =
        stageRecord_ ? stageRecord_->GetBlockState() : nullptr;
    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
    const int cells = kvPuzzleRules::kColumns * kvPuzzleRules::kRows;
    if (saved && boardRestoreIndex_ < cells) {
        const int kind = (*saved)[static_cast<std::size_t>(boardRestoreIndex_)].get();
        kvBlock* block =
            game->BLOCK(boardRestoreIndex_ / kvPuzzleRules::kRows, boardRestoreIndex_ % kvPuzzleRules::kRows);
        if (block && kind >= 1 && kind <= 5 && kind != block->kind())
            block->ChangeBlockImg(blockInfos_, eng::Size(90, 90), kind, true);
    }
    if (!saved || ++boardRestoreIndex_ >= cells) {
        unschedule(eng_schedule_selector(kvBattleLayer::RecoverBlockState));
        boardRestoreIndex_ = 0;
        restoringBoard_ = false;
    }
}

void kvBattleLayer::RecoverMonsterInfo() {
    RECOVER_BATTLE::kvStageInfo* record = stageRecord_;
    if (!record)
        return;
    kvMonsterMgr* mobs = kvMonsterMgr::sharedInstance();
    if (!record->GetMonsterData(0))
        AddMonsterInfo();
    const std::vector<MonsterInfomation*>& wave = mobs->monsters();
    for (std::size_t i = 0; i < wave.size(); ++i) {
        RECOVER_BATTLE::kvMonsterData* entry = record->GetMonsterData(static_cast<int>(i));
        MonsterInfomation* m = wave[i];
        kvMonsterGaugeLayer* gauge = m->getGaugeLayer();
        if (!entry || !gauge)
            continue;
        const unsigned long full = gauge->getMaximumHP();
        const unsigned long hp = std::min<unsigned long>(entry->hp, full);
        if (hp != full) {
            gauge->getoutDamage(full - hp);
            if (kvMonsterLayer* view = m->getMonsterLayer())
                view->runAnimation("ANI_MONSTER_DAMAGE");
        }
        m->setPredictedHp(hp);
        if (entry->attackTurn.get() >= 0)
            gauge->setTurn(entry->attackTurn.get());
        for (const auto& debuff : entry->debuffs)
            m->AddExtraStat(*debuff);
        entry->ClearData();
    }
    // The saved gold is the wave's start (only the wave's full saves write it): the monsters that
    // fell before the kill pay their gold again as they are marked dead.
    mobs->deadCheck();
}

void kvBattleLayer::FlurryAddTurn() {
    turnCombos_.push_back(lastCombo_);
    lastCombo_ = 0;
    ++stageTurns_;
    ++totalTurns_;
}

void kvBattleLayer::FlurryStageEnd() {
    // The next wave's monsters are not placed yet: the board stays locked until they are.
    wavePlaced_ = false;
    continuesUsed_ = 0;
    stageStartHp_ = partyHp_.get();
    stageHealed_ = 0;
    stageTurns_ = 0;
    turnCombos_.clear();
}

// ---- clear, defeat, continue ----

void kvBattleLayer::checkReward(float t, bool last) {
    void (kvBattleLayer::*next)() = last ? &kvBattleLayer::clearBattleEnter : &kvBattleLayer::nextStage;
    if (rewardPending_) {
        after(t / 3.0f, &kvBattleLayer::getRewardAnimation);
        after(t, next);
    } else {
        after(0.2f, next);
    }
}

void kvBattleLayer::getRewardAnimation() {
    for (MonsterInfomation* m : kvMonsterMgr::sharedInstance()->monsters()) {
        kvMonsterLayer* view = m->getMonsterLayer();
        if (!view)
            continue;
        if (view->getReward(REWARD_DROP_GOLD))
            view->showReward(REWARD_DROP_GOLD, false);
        if (view->getReward(REWARD_DROP_RUNE))
            view->showReward(REWARD_DROP_RUNE, false);
    }
    rewardPending_ = false;
}

// A cleared wave always moves on; only a wave with a map plays its "move".
void kvBattleLayer::nextStage() {
    if (mapLayerCCB_ && mapLayerCCB_->getAnimationManager())
        mapLayerCCB_->runAnimation("move");
    kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext);
}

void kvBattleLayer::clearBattleEnter() {
    zoneCleared_ = true;
    RemoveAllBuffSkillData();
    kvSoundMgr::instance()->playBGM("sounds/BGM_STAGE_CLEAR.mp3", false);
    kvSoundMgr::instance()->stopAllSE();
    kvSoundMgr::instance()->preAllPlaySE();
    if (clearOverlay_) {
        clearOverlay_->setVisible(true);
        clearOverlay_->runAnimation("clear");
    } else {
        after(1.0f, &kvBattleLayer::showResult);
    }
}

void kvBattleLayer::showResult() {
    SAREA_INFO info;
    kvStaticSAreaDB* areas = kvStaticSAreaDB::Instance();
    const int stage = kvUserStatus::Instance()->currentSArea;
    if (areas->GetSAreaDataByIdx(info, stage)) {
        areas->setBAreaIdx(ConfigNumber::toInt(tableCell("QuestData_SAreaData", stage, "Area")));
        firstClear_ = !kvSmallAreaLayer::isClearedArea(info.sareaOrder - 1);
    }
    setMenuEnabled(false);
    SendToGetNetworkResultDelay();
}

void kvBattleLayer::SendToGetNetworkResultDelay() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    after(0.5f, &kvBattleLayer::SendToGetNetworkResult);
}

void kvBattleLayer::SendToGetNetworkResult() {
    try {
        std::string account, character;
        accountIds(account, character);
        if (resultStep_ == 0) {
            if (!reportBattleEnd())
                throw static_cast<kvException>(kvNetworkSender::Instance()->getLastResultCode());
            resultStep_ = 1;
            // A won tutorial battle starts the guidance of the next stage from its first step.
            if (kvTutorialProgress::isRunning())
                kvTutorialProgress::setStep(0);
        }
        if (resultStep_ == 1 || resultStep_ == 2) {
            resultStep_ = 2;
            kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
            if (!hero || !hero->getCharInfoFromNetwork())
                throw static_cast<kvException>(kvNetworkSender::Instance()->getLastResultCode());
            resultStep_ = 3;
        }
        if (resultStep_ == 3) {
            if (!kvUserStatus::Instance()->initCardFromNetwork())
                throw static_cast<kvException>(kvNetworkSender::Instance()->getLastResultCode());
            resultStep_ = 5;
        }
    } catch (kvException e) {
        eng::Log::emit("battle", "end-of-battle step " + std::to_string(resultStep_) +
                                     " failed: " + std::to_string(static_cast<int>(e)));
        setTouchEnabled(true);
        hideProgress();
        showNetworkFailure(static_cast<int>(e), &kvBattleLayer::SendToGetNetworkResultDelay,
                           static_cast<int>(e) == kvException_NETWORK_FAIL ? &kvBattleLayer::showGameOver
                                                                           : &kvBattleLayer::showAppStart);
        return;
    }
    hideProgress();
    releaseAllBattleFieldNode();
    kvSceneChangeMgr::instance()->changeScene(SCENE_RESULT, eng::Bool::create(firstClear_), true, 0.2f,
                                              false);
}

bool kvBattleLayer::reportBattleEnd() {
    return kvBattleResult::Instance()->update();
}

void kvBattleLayer::showNetworkFailure(int value, void (kvBattleLayer::*retry)(),
                                       void (kvBattleLayer::*giveUp)()) {
    failureRetry_ = retry;
    failureGiveUp_ = giveUp;
    const std::string title = label("LAB_NETWORK_FAIL_TITLE");
    const std::string contents =
        label(value == kvException_NETWORK_FAIL ? "LAB_ERROR_TO_REQUEST" : "LAB_NETWORK_RELOGIN_DESC");
    s_ShowPopup(contents.c_str(), title.c_str(), this, eng_callfunc_selector(kvBattleLayer::onFailureRetry),
                eng_callfunc_selector(kvBattleLayer::onFailureGiveUp));
}

// The answer runs a frame later: the closing popup would otherwise take a popup the answer opens.
void kvBattleLayer::onFailureRetry() {
    if (failureRetry_)
        after(0.0f, failureRetry_);
}

void kvBattleLayer::onFailureGiveUp() {
    if (failureGiveUp_)
        after(0.0f, failureGiveUp_);
}

void kvBattleLayer::showGameOver() {
    releaseAllBattleFieldNode();
    kvMoveAreaLayer::SetTabMoveAreaBySAreaIdx(kvUserStatus::Instance()->currentSArea);
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, false);
}

void kvBattleLayer::backMenuConfirmBtn() {
    kvSceneChangeMgr::instance()->changeScene(SCENE_MOVE_AREA, nullptr, true, 0.2f, false);
}

void kvBattleLayer::showAppStart() {
    releaseAllBattleFieldNode();
    kvSceneChangeMgr::instance()->changeScene(SCENE_TITLE, nullptr, false, 0.2f, false);
}

void kvBattleLayer::askContinue() {
    lockBoard(true);
    kvPopUpMgr* popups = kvPopUpMgr::instance();
    if (freeContinues_.get() > 0) {
        const std::string title = label("LAB_AUTO_CONTINUE_TITLE"), text = label("LAB_AUTO_CONTINUE_DESC");
        s_ShowPopup(text.c_str(), title.c_str(), this,
                    eng_callfunc_selector(kvBattleLayer::gameContinueYesWithContinueCount),
                    eng_callfunc_selector(kvBattleLayer::gameContinueNo));
        return;
    }
    popups->cleanupPopup();
    popups->showPopUp(POPUP_GAMEOVER);
    popups->setPopupDelegate(POPUP_GAMEOVER, POPUP_BTN_CONFIRM, this,
                             eng_callfunc_selector(kvBattleLayer::gameContinueYes));
    popups->setPopupDelegate(POPUP_GAMEOVER, POPUP_BTN_CANCEL, this,
                             eng_callfunc_selector(kvBattleLayer::gameContinueNo));
}

void kvBattleLayer::gameContinueYes() {
    const std::string price = kvSqlite3Mgr::sharedInstance()->getConfigTable("CONTINUE_NEED_VOZ");
    if (price.empty()) {
        gameContinueNo();
        return;
    }
    if (ConfigNumber::toInt(price) > kvUserStatus::Instance()->voz().get())
        after(0.5f, &kvBattleLayer::showVozCheck);
    else
        after(0.5f, &kvBattleLayer::gameVozBuyComplete);
}

void kvBattleLayer::gameContinueYesWithContinueCount() {
    showProgress(label("LAB_CONNECT_SERVER").c_str());
    after(0.5f, &kvBattleLayer::gameVozBuyComplete);
}

void kvBattleLayer::gameContinueNo() {
    kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kGameOver);
}

void kvBattleLayer::showVozCheck() {
    const std::string title = label("LAB_TITLE_NEEDRUA"), text = label("LAB_CONTENTS_NEEDRUA_BATTLE");
    s_ShowPopup(text.c_str(), title.c_str(), this, eng_callfunc_selector(kvBattleLayer::gameVozYes),
                eng_callfunc_selector(kvBattleLayer::gameVozNO));
}

void kvBattleLayer::gameVozYes() {
    eng::Node* parent = attackOverlay_ ? static_cast<eng::Node*>(attackOverlay_) : this;
    auto* shop = addLayerFromCCBIReader<kvCCBLayer>("POPUP_BATTLE_SHOP.ccbi", parent,
                                                    "POPUP_BATTLE_SHOP_LAYER", true, nullptr);
    if (auto* battleShop = dynamic_cast<kvBattleShopPopupLayer*>(shop)) {
        battleShop->setCompleteDelegate(this, eng_callfunc_selector(kvBattleLayer::gotoGameContinueCheck));
        if (attackOverlay_)
            attackOverlay_->setVisible(true);
        shopPopup_ = shop;
        return;
    }
    // No shop to open: ask again rather than leave the battle without a way on.
    gotoGameContinueCheck();
}

void kvBattleLayer::gotoGameContinueCheck() {
    if (shopPopup_) {
        shopPopup_->removeFromParent();
        shopPopup_ = nullptr;
    }
    kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kGameContinueCheck);
}

short kvBattleLayer::continueAnswerVoz(const Json::Value& answer) {
    short voz = -1;
    if (answer.isArray() && answer.size() > 1)
        kvJsonText::JSONStringToShort(&answer[1], &voz);
    return voz;
}

void kvBattleLayer::gameVozBuyComplete() {
    if (shopPopup_) {
        shopPopup_->removeFromParent();
        shopPopup_ = nullptr;
    }
    try {
        std::string account, character;
        accountIds(account, character);
        const bool ok = kvNetworkSender::Instance()->SendContinueBattle(account, character, waveIndex_ + 1);
        hideProgress();
        if (!ok) {
            gotoGameContinueCheck();
            return;
        }
        const short voz = continueAnswerVoz(kvNetworkMgr::Instance()->getResponseData());
        if (voz >= 0)
            kvUserStatus::Instance()->voz() = voz;
    } catch (kvException e) {
        hideProgress();
        // "No" after a failed transfer asks the continue question again.
        showNetworkFailure(static_cast<int>(e), &kvBattleLayer::gameContinueYesWithContinueCount,
                           static_cast<int>(e) == kvException_NETWORK_FAIL
                               ? &kvBattleLayer::gotoGameContinueCheck
                               : &kvBattleLayer::showAppStart);
        return;
    }
    partyHp_ = partyMaxHp_.get();
    ++continuesUsed_;
    ++totalContinues_;
    if (freeContinues_.get() > 0)
        freeContinues_ = freeContinues_.get() - 1;
    showHudTotals();
    if (timeHpGauge_) {
        timeHpGauge_->ProgressFromToHpGauge(0.0f, 0.1f, -1.0f, 100.0f);
        timeHpGauge_->SetCurrentHp(getPartyHp(), 0.0f);
    }
    if (stageRecord_) {
        stageRecord_->SetRestHp(static_cast<long>(getPartyHp()));
        stageRecord_->continues = continuesUsed_;
    }
    kvBattleFSM::sharedInstance()->gotoFSM(kvBattleFSM::kGameContinue);
}

void kvBattleLayer::gameOverEnter() {
    RemoveAllBuffSkillData();
    lockBoard(true);
    kvCharStatus* hero = kvUserStatus::Instance()->GetCurrentChar();
    if (gameOverOverlay_) {
        gameOverOverlay_->setVisible(true);
        gameOverOverlay_->runAnimation(hero && hero->isTutorial() ? "GAMEOVER" : "GAMEOVER_GUIDE");
    }
    kvSoundMgr::instance()->playBGM("sounds/BGM_LOST.mp3", false);
    deleteStageFiles();
    // The borrowed helper's use ends with the lost battle.
    kvUserHelperMgr::Instance()->setHelper(nullptr, false);
    kvUserStatus::Instance()->continueCount() = 0;
    kvSoundMgr::instance()->stopAllSE();
    kvSoundMgr::instance()->preAllPlaySE();
}

void kvBattleLayer::deleteStageFiles() {
    kvBattleRecoverMgr::sharedInstance()->ClearFile();
    kvBattleRecoverMgr::sharedInstance()->ClearData();
    stageRecord_ = nullptr;
    clearSAreaInfoFromFile();
    clearHelpInfoFromFile();
}

void kvBattleLayer::releaseAllBattleFieldNode() {
    for (kvCCBLayer* effect : beatenEffects_)
        effect->removeFromParent();
    beatenEffects_.clear();
    puzzleField_ = nullptr;
    RemoveComboLayer();
}

kvBattleGUILayer* kvBattleLayer::getHud() const {
    return dynamic_cast<kvBattleGUILayer*>(hud_);
}

void kvBattleLayer::showHudTotals() {
    if (kvBattleGUILayer* hud = getHud()) {
        hud->setGold(static_cast<int>(goldGained_));
        hud->setLua(static_cast<int>(runeGained_));
        hud->setContinueCount(freeContinues_.get());
    }
}

void kvBattleLayer::setMenuEnabled(bool enabled) {
    menuEnabled_ = enabled;
    if (auto* hud = dynamic_cast<kvBattleGUILayer*>(hud_))
        hud->SetEnableMenuBtn(enabled);
}

// Leader skills in the damage pipeline and the leader-skill turn. The leader (party slot 0) acts
// first, then the helper (slot 5) when the party has one.

kvBattleCard* kvBattleLayer::helperCard() {
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    if (!party || party->getCards().size() <= 5)
        return nullptr;
    return party->getCard(5);
}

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
    unsigned long d = attack > 0 ? static_cast<unsigned long>(attack) : 0;
    kvBattleCardMgr* party = kvBattleCardMgr::existingInstance();
    for (kvBattleCard* card : {party ? party->getCard(0) : nullptr, helperCard()}) {
        REDUCE_DAMAGE* hit = REDUCE_DAMAGE::create(d, monster->getAttribute());
        if (applyLeaderSkill(card, hit))
            d = hit->damage;
    }
    return d;
}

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
    if (kvBattleCard* helper = helperCard())
        RunCounterAttackSkill(helper, monster, damage, fired ? t + 0.4f : t);
}

bool kvBattleLayer::RunCounterAttackSkill(kvBattleCard* card, MonsterInfomation* monster,
                                          unsigned long damage, float delay) {
    if (!monster)
        return false;
    eng::Array* attacker = eng::Array::create();
    attacker->addObject(monster);
    COUNTER_ATTACK* counter =
        COUNTER_ATTACK::create(static_cast<int>(std::min<unsigned long>(damage, INT32_MAX)), attacker, delay);
    return applyLeaderSkill(card, counter) && counter->done;
}

void kvBattleLayer::SetHpGaugeHeal(unsigned long amount, float delay, float duration) {
    const unsigned long before = getPartyHp();
    const unsigned long maxHp = getPartyMaxHp();
    const unsigned long after = std::min(before + std::min(amount, maxHp), maxHp);
    stageHealed_ += static_cast<int>(after - before);
    partyHp_ = static_cast<int>(after);
    if (timeHpGauge_ && maxHp > 0) {
        timeHpGauge_->SetHeal(amount, delay);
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
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([] {
                                         if (kvBattleCardMgr* p = kvBattleCardMgr::existingInstance())
                                             if (kvBattleLayer* layer = p->getBattleFieldLayer())
                                                 layer->RunAdditionalAttackSkill(helperCard());
                                     })}));
    return delay + 0.2f;
}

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
