/*
 * Runs the battle screen: it binds the layout, loads the overlays, connects the shared managers to
 * itself and carries out the steps of a turn. The turn methods lock or unlock the board and start
 * animations; when a sequence ends, completedAnimationSequenceNamed takes the next step, often by
 * moving the state machine on. Combo, chain and turn figures are gathered on the way, partly for
 * the stage record and partly for the analytics. The shared objects must be given this layer
 * before the first turn, which onNodeLoaded does.
 */
#include "battle/kvBattleLayer.h"

#include "battle/kvBattleFSM.h"
#include "battle/kvBattleGUILayer.h"
#include "battle/kvBattleMgr.h"
#include "battle/kvChainLayer.h"
#include "battle/kvComboLayer.h"
#include "battle/kvPuzzleFieldLayer.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvStageInfo.h"
#include "data/ConfigNumber.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "data/kvUserStatus.h"
#include "framework/LayoutBinding.h"
#include "framework/addLayerFromCCBIReader.h"
#include "framework/kvGaugeSprite.h"
#include "framework/kvSoundMgr.h"
#include "platform/kvFiveRocks.h"
#include "platform/kvJavaBridge.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterMgr.h"

#include "eng/action/ActionInstant.h"
#include "eng/action/ActionInterval.h"
#include "eng/node/NineSliceSprite.h"

#include <algorithm>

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
    // Handed out by reference, so the constructor and destructor can assign the owner through the
    // call.
    static const kvBattleLayer* owner = nullptr;
    return owner;
}
} // namespace

kvBattleLayer::kvBattleLayer() {
    leaderAttributes_ = LEADER_SKILL_ATTRIBUTE::create();
    leaderAttributes_->Init();
    // This reference is the one the destructor releases.
    leaderAttributes_->retain();
    explosionTime_ = ConfigNumber::readFloat("PUZ_EXPLOS_TIMER_SECOND");
    explosionTimeBase_ = explosionTime_;
    puzzleTime_ = ConfigNumber::readFloat("PUZ_ENTIRE_TIMER_SECOND");
    InitializeBlockExistTime();
    // The quest events of the analytics read the stage being played.
    questSourceOwner() = this;
    // The callback captures nothing and gets the layer as an argument, which may be null. The
    // stage facts come from the user status either way; turns and highest combo are added only
    // when there is a layer.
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
    // Counters still listed hold the reference taken in ShowComboCount, which has to be given back
    // here.
    for (kvComboLayer* counter : comboCounters_)
        counter->release();
}

// Creates the combo bonus display once, on the first puzzle layer given. Later calls only change
// the parent used for new counters, and null stops them from being made.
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
// Places a node by its lower left corner so that its middle lies on p: a 100 by 40 node centred on
// (300, 200) is put at (250, 180).
void centreOn(eng::Node* node, const eng::Point& p) {
    const eng::Size size = node->getContentSize();
    node->setPosition(p.x - size.width * 0.5f, p.y - size.height * 0.5f);
}
} // namespace

// The number also selects the action: 0 starts a new count and brings the bonus display in, -1
// shows the final number and sends it out, and any other value puts a counter at p and records the
// combo.
void kvBattleLayer::ShowComboCount(int n, const eng::Point& p) {
    if (n == -1) {
        if (comboBonus_) {
            // Clamped before the cast, as a negative number would turn into a huge unsigned one.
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
            // The list keeps its own reference, so the pointer stays valid after the counter has
            // left the screen. Whoever takes it off the list must release it.
            counter->retain();
            comboCounters_.push_back(counter);
        }
    }
    // Recorded even when no counter could be shown, so the statistics do not depend on the layout.
    comboBonusNumber_ = lastCombo_ = n;
    maxCombo_ = std::max(maxCombo_, n);
    // Each wave's record keeps its own highest combo, the clearing turn's included.
    if (stageRecord_ && n > stageRecord_->GetMaxCombo())
        stageRecord_->SetMaxCombo(n);
}

// Takes down all the counters at once. Each leaves its parent before the release, since that
// release may be the one that frees it.
void kvBattleLayer::RemoveComboLayer() {
    for (kvComboLayer* counter : comboCounters_) {
        counter->removeFromParent();
        counter->release();
    }
    comboCounters_.clear();
}

// Unlike combos, chains share a single counter, which is made on first use, then moved and
// replayed.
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
    // Must run before maxChain_ is raised, or the comparison could never succeed. A tie keeps the
    // earlier attribute: after a chain of 5 with attribute 3, another 5 with attribute 1 changes
    // nothing.
    if (chain > maxChain_)
        maxChainAttribute_ = attribute;
    maxChain_ = std::max(maxChain_, chain);
    if (stageRecord_ && chain > stageRecord_->GetMaxChain()) {
        stageRecord_->SetMaxChain(chain);
        stageRecord_->SetChainAttribute(attribute);
    }
}

// Continues the battle when a named animation sequence ends. The names have to match those in the
// layouts and in the runAnimation calls, because an unknown name is ignored and the step waiting
// for it would never come.
void kvBattleLayer::completedAnimationSequenceNamed(const char* name) {
    if (!name)
        return;
    if (LayoutBinding::sameName(name, "fireblast")) {
        attackOverlayBusy_ = false;
        if (puzzleField_)
            puzzleField_->unlockBoard();
        kvMonsterMgr::sharedInstance()->deadCheck();
        // With a monster still alive the state is left alone and play goes on with the unlocked
        // board.
        if (!kvMonsterMgr::sharedInstance()->checkAliveMonster())
            kvBattleFSM::sharedInstance()->changeState();
    } else if (LayoutBinding::sameName(name, "clear")) {
        after(1.0f, &kvBattleLayer::showResult);
    } else if (LayoutBinding::sameName(name, "Attack_Fireblast")) {
        if (puzzleField_)
            puzzleField_->lockBoard();
    } else if (LayoutBinding::sameName(name, "Appered_Puzzle")) {
        // Keeps the flag in step with what the board shows, so a following puzzleBoardAppear(true)
        // does not play the change again.
        actionTurnLook_ = true;
    } else if (LayoutBinding::sameName(name, "GAMEOVER")) {
        after(1.0f, &kvBattleLayer::showGameOver);
    } else if (LayoutBinding::sameName(name, "ANI_STAGENUM_IN")) {
        bannerEnded();
    } else if (LayoutBinding::sameName(name, "AttackTurn1_Attack")) {
        // Second half of checkBoardExit: the turn moves on only when the opening attack animation
        // has finished.
        kvBattleFSM::sharedInstance()->changeTransition(kvBattleFSM::kNext, 0.0f);
    } else if (LayoutBinding::sameName(name, "AttackTurn2_Attack")) {
        // Hiding the overlay also makes RunAniAttackTurn2_Attack do nothing until checkBoardExit
        // shows it again.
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
            // Erasing invalidates the iterator, so the loop has to stop here; at most one counter
            // goes for each finished animation.
            break;
        }
        if (comboBonus_) {
            comboBonus_->SetNumber(static_cast<unsigned int>(std::max(comboBonusNumber_, 0)));
            comboBonus_->runAnimation("ANI_COMBONUS_IN");
        }
    } else if (LayoutBinding::sameName(name, "ANI_COMBONUS_OUT")) {
        // The number is cleared only after the display has gone out, since ShowComboCount(-1)
        // still needs it for the final total.
        comboBonusNumber_ = 0;
        if (comboBonus_)
            comboBonus_->ToNumber(0, 0.3f);
    }
}

// Returns false when no monster is at the point, and then the current aim stays as it is.
bool kvBattleLayer::SetAttackTarget(const eng::Point& p) {
    MonsterInfomation* monster = kvMonsterMgr::sharedInstance()->GetMonster(p);
    if (!monster)
        return false;
    // Tapping the aim target again clears it; another monster becomes the aim target.
    kvBattleMgr* battle = kvBattleMgr::sharedInstance();
    // The old marker goes off before the comparison, so it is right in both cases: a cleared
    // target shows none, and a new one gets its own below.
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

// Switches the shared gauge between time and HP. The flag is kept even without a gauge.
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

// An index outside the table gives null. The two background nodes are not found here after
// binding, because onAssignMember keeps them in members of their own.
eng::Node* kvBattleLayer::getBattleChildNode(int index) const {
    if (index < 0 || index >= kBattleChildNodeCount)
        return nullptr;
    return childNodes_[static_cast<std::size_t>(index)];
}

// Writing either skill layer index writes both, which keeps the pair equal as it is after binding.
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
} // namespace

// Look-ups the layer's files share.
kvStageInfoFromNetwork* kvBattleLayer::stageRecord() {
    return kvStageInfoFromNetwork::Instance();
}

std::string kvBattleLayer::label(const char* key) {
    return kvSqlite3Mgr::sharedInstance()->getUILabelTable(key);
}

std::string kvBattleLayer::tableCell(const char* table, int row, const char* column) {
    return kvSqlite3Mgr::sharedInstance()->getTableDataByTableNameAndIndex(table, row, column);
}

bool kvBattleLayer::onAssignMember(eng::Ref*, const char* name, eng::Node* node) {
    if (!name)
        return false;
    bool bound = false;
    // Every name is tested: the one "SKILL_ACTIVE_LAYER" fills two entries.
    for (const NamedNode& n : kBattlefieldNames) {
        if (!LayoutBinding::sameName(name, n.name))
            continue;
        bound = true;
        // Indexes 0 and 4 go to separate members. The others are used without a range check, so
        // each index in kBattlefieldNames must lie below kBattleChildNodeCount.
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
        // The layout counts from 1 and the array from 0: USER_BUFF_LAYER1 fills slot 0 and
        // USER_BUFF_LAYER6 slot 5.
        const std::string buff = "USER_BUFF_LAYER" + std::to_string(i + 1);
        if (LayoutBinding::sameName(name, buff.c_str()))
            userBuffLayers_[static_cast<std::size_t>(i)] = node, bound = true;
    }
    return bound;
}

// A null parent puts the overlay on this layer itself, so a missing state layer does not stop it
// from loading.
kvCCBLayer* kvBattleLayer::loadOverlay(const char* file, const char* root, eng::Node* parent, bool visible) {
    return addLayerFromCCBIReader<kvCCBLayer>(file, parent ? parent : this, root, visible, this);
}

// Calls a step of this layer once the delay has passed; a negative delay counts as 0. The wait is
// an action on this layer, so stopping the layer's actions also cancels the step.
void kvBattleLayer::after(float delay, void (kvBattleLayer::*step)()) {
    runAction(eng::Sequence::create({eng::DelayTime::create(std::max(0.0f, delay)),
                                     eng::CallFunc::create([this, step] { (this->*step)(); })}));
}

// Sets the battle up once the nodes are bound, and the order matters. Overlays and gauge are
// loaded first, then the puzzle field gets its nodes and the managers get this layer. Saved waves
// are loaded before the stage number is shown, and the cards are set before their HP is summed.
// The stage record and the HP gauge come last because they take the resulting HP.
void kvBattleLayer::onNodeLoaded(eng::Node*, eng::NodeLoader*) {
    hideProgress();
    InitializeBlockExistTime();
    kvBattleMgr::sharedInstance()->reset();
    goldGained_ = runeGained_ = 0;
    eng::Node* state = getBattleChildNode(kStateLayer);
    hud_ = loadOverlay("BATTLE_TOP_INFO.ccbi", "kvBattleGUILayer", state, true);
    showHudTotals();

    eng::Node* puzzle = getBattleChildNode(kPuzzleLayer);
    // Null when the layout's puzzle node is of another type; later uses check for that, and the
    // battle then has no playable board.
    puzzleField_ = dynamic_cast<kvPuzzleFieldLayer*>(puzzle);
    kvPuzzleGame* game = kvPuzzleGame::sharedInstance();
    game->setBattleLayer(this);
    kvMonsterMgr::sharedInstance()->setBattleLayer(this);

    attackOverlay_ = loadOverlay("BATTLE_ATTACK.ccbi", "kvCCBLayer", state, false);
    clearOverlay_ = loadOverlay("BATTLE_CLEAR.ccbi", "kvCCBLayer", state, false);
    gameOverOverlay_ = loadOverlay("BATTLE_GAMEOVER.ccbi", "BATTLE_GAMEOVER_LAYER", state, false);
    stageBanner_ = loadOverlay("BATTLE_STAGE.ccbi", "BATTLE_STAGE_LAYER", state, false);
    bossBanner_ = loadOverlay("BATTLE_BOSS_STAGE.ccbi", "BATTLE_STAGE_LAYER", state, false);

    // The gauge hangs on the puzzle node, or on this layer if there is none, and its bar is passed
    // to the puzzle game as the time bar.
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
        // The board starts locked, and skillTurn leaves it so until the wave's monsters are
        // placed.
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
    // The wave index counts from 0 and the display from 1: index 2 in a stage of 5 waves shows as
    // 3 of 5.
    showStageInfoField(waveIndex_ + 1, stageRecord()->getWaveCount());
    kvBattleMgr::sharedInstance()->setAimLayer(getBattleChildNode(kMonsterTargetLayer));
    attackOverlayBusy_ = false;
    if (puzzleField_) {
        puzzleField_->SettingBattleCard();
        // Maximum and current HP both start from the sum over the cards, so SettingBattleCard has
        // to come before.
        setPartyMaxHp(puzzleField_->totalCardHp());
        setPartyHp(puzzleField_->totalCardHp());
    }
    startOrRestoreStageRecord(savedWaves);
    // Read after startOrRestoreStageRecord, so any HP change made by that call is included.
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

// ---- turn operations ----

float kvBattleLayer::boardInitialize() {
    if (puzzleField_)
        puzzleField_->initializeBlock();
    // A restore starts only after the ordinary initialisation, so that the fresh blocks do not
    // overwrite the saved ones.
    if (restoringBoard_)
        startBlockStateRestore();
    ShowTimebar(false);
    return 0.0f;
}

void kvBattleLayer::puzzleBoardAppear(bool actionTurn) {
    if (actionTurn == actionTurnLook_)
        return;
    // Set when the animation starts, not when it ends, so a repeated call during the change does
    // not restart it.
    actionTurnLook_ = actionTurn;
    runAnimation(actionTurn ? "ANI_ACTIONTURN" : "ANI_PUZZLETURN");
}

// Starts the timed part of the turn: skills are locked and the gauge shows time. Disabling the
// menu also closes an open popup, so none covers the board while time runs.
void kvBattleLayer::timeTurn() {
    if (puzzleField_)
        puzzleField_->activeSkillLock(true);
    ShowTimebar(true);
    setMenuEnabled(false);
}

void kvBattleLayer::boardReset() {
    if (puzzleField_) {
        // Skills stay locked from here until skillTurn unlocks them.
        puzzleField_->activeSkillLock(true);
        puzzleField_->unlockBoard();
    }
    kvSoundMgr::instance()->playSE(21, false);
}

void kvBattleLayer::checkBoardEnter() {
    if (puzzleField_)
        puzzleField_->lockBoard();
}

// Ends the board check by playing the attack opening. Its end moves the state machine on; without
// an overlay no such end would arrive, so the same transition is made here directly.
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

// Opens the part of the turn in which skills and the menu can be used. Buff durations are counted
// down here, so an extra call would shorten them.
void kvBattleLayer::skillTurn() {
    TurnDownBuffSkillData();
    if (puzzleField_) {
        puzzleField_->activeSkillLock(false);
        // FlurryStageEnd clears this flag between waves, which keeps the board locked while there
        // is nothing to attack.
        if (wavePlaced_)
            puzzleField_->unlockBoard();
    }
    RunAniAttackTurn2_Attack();
    setMenuEnabled(true);
    attackOverlayBusy_ = false;
}

void kvBattleLayer::RunAniAttackTurn2_Attack() {
    // A hidden overlay has already played its closing sequence or was never shown, so there is
    // nothing to close.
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

// Closes the books on one turn. Clearing lastCombo_ makes a turn without combos count as 0: a turn
// of 5 followed by an empty one gives the list 5, 0 and raises both turn counters by 2.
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
    // The next wave is measured from the HP left now. Only figures for a single wave are reset
    // here; totalTurns_, maxCombo_ and maxChain_ run on through the battle.
    stageStartHp_ = partyHp_.get();
    stageHealed_ = 0;
    stageTurns_ = 0;
    turnCombos_.clear();
}

// Null before the bar is loaded, or when the loaded root is of another type.
kvBattleGUILayer* kvBattleLayer::getHud() const {
    return dynamic_cast<kvBattleGUILayer*>(hud_);
}

// Pushes all three totals at once, because the bar keeps none itself. It has to be called after a
// change for the new value to show.
void kvBattleLayer::showHudTotals() {
    if (kvBattleGUILayer* hud = getHud()) {
        hud->setGold(static_cast<int>(goldGained_));
        hud->setLua(static_cast<int>(runeGained_));
        hud->setContinueCount(freeContinues_.get());
    }
}

void kvBattleLayer::setMenuEnabled(bool enabled) {
    // Remembered even when there is no bar to pass it to.
    menuEnabled_ = enabled;
    if (auto* hud = dynamic_cast<kvBattleGUILayer*>(hud_))
        hud->SetEnableMenuBtn(enabled);
}
