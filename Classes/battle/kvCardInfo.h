/*
 * Keeps a party slot's card index and skill turn in memory as SecureInt values and ties them to a
 * file whose name comes from the slot number.
 */
#pragma once

#include "battle/kvSaveObject.h"
#include "data/SecureType.h"

#include <string>

namespace RECOVER_BATTLE {

// One party slot's card and its active-skill turn counter ("CardInfo_<slot>.dat", 20 bytes).
class kvCardInfo : public kvSaveObject {
public:
    static constexpr int kFileSize = 20;

    explicit kvCardInfo(int slot) : slot_(slot) {}

    bool SaveData() override;
    bool LoadData() override;
    // Clearing leaves the values in memory; ClearFile removes only the file.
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
    // Both values stay -1 until a setter or a successful load replaces them.
    SecureInt cardIndex_ = -1;
    SecureInt skillTurn_ = -1;
};

} // namespace RECOVER_BATTLE
