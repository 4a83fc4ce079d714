/*
 * Writes a wave's puzzle record to its file and reads it back: number, best combo, best chain,
 * chain attribute, then one pair per cell. SaveData and LoadData must keep the same order, as the
 * fields are written without names.
 */
#include "battle/kvPuzzleInfo.h"

#include "battle/ResumeBytes.h"
#include "data/GameFiles.h"
#include "data/SAreaInfoFile.h"

namespace RECOVER_BATTLE {

kvPuzzleInfo::kvPuzzleInfo(int number) : number_(number) {
    blocks_.fill(SecureInt::fromWords(0, 0));
}

std::string kvPuzzleInfo::filePath() const {
    return recoverFilePath("PuzzleInfo_", number_);
}

bool kvPuzzleInfo::SaveData() {
    ResumeBytes out;
    out.putInt(number_);
    out.putInt(maxCombo);
    out.putInt(maxChain);
    out.putInt(chainAttribute);
    for (const SecureInt& b : blocks_)
        out.putPair(b);
    return out.writeFile(filePath());
}

bool kvPuzzleInfo::LoadData() {
    ResumeBytes in;
    std::int32_t combo = 0, chain = 0, attribute = 0;
    // Reading goes into copies, so a short file or one with bytes left over leaves the members as
    // they were.
    Blocks blocks = blocks_;
    bool ok = in.readFile(filePath()) && in.readNumber(number_) && in.getInt(combo, "max combo") &&
              in.getInt(chain, "max chain") && in.getInt(attribute, "chain attribute");
    for (std::size_t i = 0; ok && i < blocks.size(); ++i)
        ok = in.getPair(blocks[i], "block kinds");
    if (!ok || in.left() != 0)
        return in.reject(filePath());
    maxCombo = combo;
    maxChain = chain;
    chainAttribute = attribute;
    blocks_ = blocks;
    return true;
}

void kvPuzzleInfo::ClearFile() {
    GameFiles::removeFile(filePath());
}

} // namespace RECOVER_BATTLE
