#pragma once

#include "battle/ResumeBytes.h"
#include "battle/kvSaveObject.h"
#include "data/SecureType.h"

namespace RECOVER_BATTLE {

// One party slot's card and its active-skill turn counter ("CardInfo_<slot>.dat", 20 bytes).
class kvCardInfo : public kvSaveObject {
public:
    static constexpr int kFileSize = 20;

    explicit kvCardInfo(int slot) : slot_(slot) {}

    bool SaveData() override;
    bool LoadData() override;
    void ClearData() override {}
    void ClearFile() override;

    int getSlot() const { return slot_; }
    int getCardIndex() const { return cardIndex_.get(); }
    void setCardIndex(int index) { cardIndex_ = index; }
    int getActiveSkillTurn() const { return skillTurn_.get(); }
    void setActiveSkillTurn(int turn) { skillTurn_ = turn; }
    std::string filePath() const;

private:
    int slot_;
    SecureInt cardIndex_ = -1;
    SecureInt skillTurn_ = -1;
    // The values this record last wrote and the file they went into: the same values over the same
    // file need no new write (the slot's card rarely changes from turn to turn).
    bool written_ = false;
    int writtenIndex_ = 0, writtenTurn_ = 0;
    ResumeBytes::FileStamp writtenFile_;
};

} // namespace RECOVER_BATTLE
