/*
 * Copies the state of a running battle into a resume record and has the recover manager save it.
 * start makes the record and gives it its card and monster entries; save then fills those entries
 * by index, so start must come first and the monsters must keep their order. The same record is
 * filled again at each save.
 */
#include "WaveRecorder.h"

#include "battle/kvBattleLayer.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvPuzzleGame.h"
#include "units/MonsterInfomation.h"
#include "units/kvBattleCard.h"
#include "units/kvBattleCardMgr.h"
#include "units/kvMonsterGaugeLayer.h"

#include <memory>

// The battle and the monsters are kept as plain pointers and must outlive the saves. Earlier
// records are cleared first, then six card entries and one entry per monster are added for save to
// fill.
void WaveRecorder::start(kvBattleLayer* battle, const std::vector<MonsterInfomation*>& monsters) {
    battle_ = battle;
    monsters_ = monsters;
    kvBattleRecoverMgr* mgr = kvBattleRecoverMgr::sharedInstance();
    mgr->ClearData();
    record_ = mgr->AddStageInfo();
    record_->SetBuffSkillData(&battle_->GetBuffSkillData());
    for (int slot = 0; slot < 6; ++slot)
        record_->AddCardInfo();
    for (std::size_t i = 0; i < monsters_.size(); ++i)
        record_->AddMonsterInfo();
}

std::string WaveRecorder::save(int turns) {
    // Without a start there is nothing to fill, and the returned line says so.
    if (!record_ || !battle_)
        return "no wave record";
    record_->turns = turns;
    record_->SetRestHp(static_cast<long>(battle_->getPartyHp()));
    record_->SetMaxCombo(battle_->maxCombo());
    record_->SetMaxChain(battle_->maxChain());
    record_->SetChainAttribute(battle_->maxChainAttribute());
    record_->gold = static_cast<int>(battle_->goldGained());
    record_->runes = static_cast<int>(battle_->runeGained());
    std::string skills;
    for (int slot = 0; slot < 6; ++slot) {
        const kvBattleCard* card = kvBattleCardMgr::sharedInstance()->getCard(slot);
        // An empty slot is skipped but keeps its index, so with slot 1 empty the next card is
        // still written to entry 2.
        if (!card || card->getAttribute() == 0)
            continue;
        record_->SetCardInfo(slot, card->getStaticInfo().dataIndex, card->getActiveSkillCount().get());
        skills += (skills.empty() ? "" : " ") + std::to_string(card->getActiveSkillCount().get());
    }
    std::string mobs;
    for (std::size_t i = 0; i < monsters_.size(); ++i) {
        const MonsterInfomation* m = monsters_[i];
        RECOVER_BATTLE::kvMonsterData* entry = record_->GetMonsterData(static_cast<int>(i));
        // -1 stands for a monster without a gauge layer, both in the record and in the printed
        // line.
        const int attackTurn = m->getGaugeLayer() ? m->getGaugeLayer()->getTurn() : -1;
        entry->hp = static_cast<std::uint32_t>(m->getCurrentHp());
        entry->attackTurn = attackTurn;
        // The entry is reused from turn to turn, so it is cleared before the stats are appended;
        // each stat is stored as a copy that the entry owns.
        entry->ClearData();
        for (const auto& [kind, stat] : m->getExtraStats())
            entry->debuffs.push_back(std::make_unique<MONSTER_INFO::EXTRA_STAT>(stat));
        mobs += (mobs.empty() ? "" : " ") + std::to_string(entry->hp) + "/" + std::to_string(attackTurn);
    }
    RECOVER_BATTLE::kvPuzzleInfo::Blocks blocks;
    const auto kinds = kvPuzzleGame::sharedInstance()->rules().kinds();
    for (std::size_t i = 0; i < blocks.size(); ++i)
        blocks[i] = kinds[i];
    record_->SetBlockState(blocks);
    // The newest record is the last one: with the single record of start, count is 1 and the index
    // 0.
    const int last = kvBattleRecoverMgr::sharedInstance()->count() - 1;
    const bool saved = kvBattleRecoverMgr::sharedInstance()->SaveStageInfo(last);
    return std::string(saved ? "wave record saved" : "wave record NOT saved") + ": turns " +
           std::to_string(turns) + ", party HP " + std::to_string(record_->GetRestHp()) + ", combo " +
           std::to_string(record_->GetMaxCombo()) + ", chain " + std::to_string(record_->GetMaxChain()) +
           " of kind " + std::to_string(record_->GetChainAttribute()) + ", largest hit " +
           std::to_string(record_->maxDamage) + " of kind " + std::to_string(record_->maxDamageAttribute) +
           ", skill turns " + skills + ", monsters HP/turns " + mobs;
}
