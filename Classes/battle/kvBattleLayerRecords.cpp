#include "battle/kvBattleLayer.h"

#include "battle/kvBattleMgr.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvBlock.h"
#include "battle/kvPuzzleGame.h"
#include "battle/kvPuzzleTimeHpGaugeLayer.h"
#include "battle/kvStageInfo.h"
#include "framework/kvCommonPopupLayer.h"
#include "framework/kvPopUpMgr.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include <algorithm>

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
