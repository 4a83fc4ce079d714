#include "battle/kvCardInfo.h"

#include "battle/ResumeBytes.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"

namespace RECOVER_BATTLE {

std::string kvCardInfo::filePath() const {
    return recoverFilePath("CardInfo_", slot_);
}

bool kvCardInfo::SaveData() {
    const std::string path = filePath();
    ResumeBytes::FileStamp now;
    if (written_ && writtenIndex_ == cardIndex_.get() && writtenTurn_ == skillTurn_.get() &&
        ResumeBytes::stampOf(path, now) && now == writtenFile_)
        return true;
    ResumeBytes out;
    out.putInt(slot_);
    out.putPair(cardIndex_);
    out.putPair(skillTurn_);
    const bool ok = out.writeFile(path);
    written_ = ok && ResumeBytes::stampOf(path, writtenFile_);
    writtenIndex_ = cardIndex_.get();
    writtenTurn_ = skillTurn_.get();
    return ok;
}

bool kvCardInfo::LoadData() {
    ResumeBytes in;
    SecureInt index, turn;
    if (!in.readFile(filePath()) || !in.readNumber(slot_) || !in.getPair(index, "card index") ||
        !in.getPair(turn, "skill turn") || in.left() != 0)
        return in.reject(filePath());
    cardIndex_ = index;
    skillTurn_ = turn;
    return true;
}

void kvCardInfo::ClearFile() {
    GameFiles::removeFile(filePath());
}

} // namespace RECOVER_BATTLE
