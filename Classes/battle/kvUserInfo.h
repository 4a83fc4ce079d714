#pragma once

#include "battle/kvCardInfo.h"
#include "battle/kvSaveObject.h"
#include "data/SecureType.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class BUFF_SKILL_DATA;
class ResumeBytes;

namespace RECOVER_BATTLE {

// The party of a saved wave: rest HP, the party buffs and one card record per slot
// ("UserInfo_<wave>.dat", the cards in "CardInfo_<slot>.dat").
class kvUserInfo : public kvSaveObject {
public:
    static constexpr int kMaxCards = 6;
    static constexpr int kMaxBuffs = 64;

    explicit kvUserInfo(int number) : number_(number) {}
    ~kvUserInfo();
    kvUserInfo(const kvUserInfo&) = delete;
    kvUserInfo& operator=(const kvUserInfo&) = delete;

    // Without the battle's live buff list the save fails.
    bool SaveData() override;
    bool LoadData() override;
    void ClearData() override;
    void ClearFile() override;

    kvCardInfo* AddCardInfo();
    kvCardInfo* GetCardInfo(int slot) const;
    int cardCount() const { return static_cast<int>(cards_.size()); }
    void SetBuffSkillData(const std::vector<BUFF_SKILL_DATA*>* live) { live_ = live; }
    const std::vector<BUFF_SKILL_DATA*>* liveBuffs() const { return live_; }
    // The buffs the last load read back (owned by this record).
    const std::vector<BUFF_SKILL_DATA*>& GetBuffSkillData() const { return loaded_; }
    // Hands the loaded buffs (and the references this record held) to the caller; the list is empty after.
    std::vector<BUFF_SKILL_DATA*> TakeBuffSkillData() { return std::exchange(loaded_, {}); }
    SecureInt restHp = 0;
    std::string filePath() const;

    // A buff of the kind with its default values; null for a kind word of no buff.
    static BUFF_SKILL_DATA* CreateBuff(std::uint32_t kind);

private:
    void dropLoaded();

    int number_;
    std::vector<std::unique_ptr<kvCardInfo>> cards_;
    const std::vector<BUFF_SKILL_DATA*>* live_ = nullptr;
    std::vector<BUFF_SKILL_DATA*> loaded_;
};

} // namespace RECOVER_BATTLE
