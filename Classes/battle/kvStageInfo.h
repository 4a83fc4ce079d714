#pragma once

#include "battle/kvMonsterInfo.h"
#include "battle/kvPuzzleInfo.h"
#include "battle/kvSaveObject.h"
#include "battle/kvUserInfo.h"
#include "data/SecureType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BUFF_SKILL_DATA;

namespace RECOVER_BATTLE {

// One wave's resume record ("StageInfo_<wave>.dat", 44 bytes) with its party, monster and board records.
class kvStageInfo : public kvSaveObject {
public:
    static constexpr int kFileSize = 44;

    // The values the end-of-battle report logs per wave.
    enum LOG_STAGE_INFO {
        LOG_STAGE_HP = 0,
        LOG_STAGE_TURN,
        LOG_STAGE_CONTINUE,
        LOG_STAGE_MAX_COMBO,
        LOG_STAGE_MAX_CHAIN,
        LOG_STAGE_MAX_CHAIN_ATTR,
        LOG_STAGE_MAX_DAMAGE,
        LOG_STAGE_MAX_DAMAGE_ATTR,
        LOG_STAGE_COUNT,
    };

    explicit kvStageInfo(int number);

    // This file, then the party, monster and board records; the first failure ends it.
    bool SaveData() override;
    // All four files or nothing: a sub-record that cannot be read leaves the whole record as it was.
    bool LoadData() override;
    void ClearData() override;
    void ClearFile() override;
    bool SaveStageData();
    bool SaveMonsterInfo();

    int getNumber() const { return number_; }
    std::string filePath() const;

    SecureInt turns = 1;
    SecureInt continues = 0;
    std::uint32_t maxDamage = 0;
    std::int32_t maxDamageAttribute = 0;
    SecureInt gold = 0;
    SecureInt runes = 0;

    void SetMaxCombo(int v);
    int GetMaxCombo() const;
    void SetMaxChain(int v);
    int GetMaxChain() const;
    void SetChainAttribute(int v);
    int GetChainAttribute() const;
    void SetRestHp(long hp);
    long GetRestHp() const;

    kvCardInfo* AddCardInfo();
    void SetCardInfo(int slot, int cardIndex, int skillTurn);
    int GetCardIndex(int slot) const;
    int GetCardActiveSkillTurn(int slot) const;
    void SetCardActiveSkillTurn(int slot, int turn);

    kvMonsterData* AddMonsterInfo();
    kvMonsterData* GetMonsterData(int position) const;
    int GetMonsterDataSize() const;
    void SetMonsterCurrentHp(int position, std::uint32_t hp);
    void SetMonsterAttackTurn(int position, int turns);

    const kvPuzzleInfo::Blocks* GetBlockState() const;
    void SetBlockState(const kvPuzzleInfo::Blocks& blocks);
    void SetBuffSkillData(const std::vector<BUFF_SKILL_DATA*>* live);
    const std::vector<BUFF_SKILL_DATA*>* GetBuffSkillData() const;

    // The logged value's text: "%lu" for HP and damage, "%d" otherwise.
    std::string GetStageInfoString(LOG_STAGE_INFO kind) const;
    std::string GetStageInfoHPString() const;
    std::string GetStageInfoTurnString() const;
    std::string GetStageInfoContinueString() const;
    std::string GetStageInfoMaxComboString() const;
    std::string GetStageInfoMaxChainString() const;
    std::string GetStageInfoMaxChainAttrString() const;
    std::string GetStageInfoMaxDamageString() const;
    std::string GetStageInfoMaxDamageAttrString() const;

    kvUserInfo* userInfo() const { return user_.get(); }
    kvMonsterInfo* monsterInfo() const { return monster_.get(); }
    kvPuzzleInfo* puzzleInfo() const { return puzzle_.get(); }

private:
    using TextForm = std::string (kvStageInfo::*)() const;

    int number_;
    std::unique_ptr<kvUserInfo> user_;
    std::unique_ptr<kvMonsterInfo> monster_;
    std::unique_ptr<kvPuzzleInfo> puzzle_;
    std::array<TextForm, LOG_STAGE_COUNT> textForms_;
};

} // namespace RECOVER_BATTLE
