/*
 * Writes and reads one slot's record in a fixed order: slot number, card index, skill turn.
 * LoadData must mirror SaveData exactly, since leftover bytes also reject the file.
 */
#include "battle/kvCardInfo.h"

#include "battle/ResumeBytes.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"

namespace RECOVER_BATTLE {

std::string kvCardInfo::filePath() const {
    return recoverFilePath("CardInfo_", slot_);
}

// Written at every save, on the flush worker like the record's other files.
bool kvCardInfo::SaveData() {
    ResumeBytes out;
    out.putInt(slot_);
    out.putPair(cardIndex_);
    out.putPair(skillTurn_);
    return out.writeFile(filePath());
}

bool kvCardInfo::LoadData() {
    ResumeBytes in;
    SecureInt index, turn;
    if (!in.readFile(filePath()) || !in.readNumber(slot_) || !in.getPair(index, "card index") ||
        !in.getPair(turn, "skill turn") || in.left() != 0)
        return in.reject(filePath());
    // Both values are taken over only after the whole file has passed, so a rejected one leaves
    // them unchanged.
    cardIndex_ = index;
    skillTurn_ = turn;
    return true;
}

void kvCardInfo::ClearFile() {
    GameFiles::removeFile(filePath());
}

} // namespace RECOVER_BATTLE
