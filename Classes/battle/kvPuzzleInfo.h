#pragma once

#include "battle/kvSaveObject.h"
#include "data/SecureType.h"

#include <array>
#include <string>

namespace RECOVER_BATTLE {

// The wave's best combo and chain and the board's block kinds ("PuzzleInfo_<wave>.dat", 296 bytes).
class kvPuzzleInfo : public kvSaveObject {
public:
    static constexpr int kCells = 35;
    static constexpr int kFileSize = 16 + 8 * kCells;
    // Entry column × 5 + row.
    using Blocks = std::array<SecureInt, kCells>;

    explicit kvPuzzleInfo(int number);

    bool SaveData() override;
    bool LoadData() override;
    void ClearData() override {}
    void ClearFile() override;

    int maxCombo = -1;
    int maxChain = -1;
    int chainAttribute = -1;
    const Blocks& getBlockState() const { return blocks_; }
    void SetBlockState(const Blocks& blocks) { blocks_ = blocks; }
    std::string filePath() const;

private:
    int number_;
    Blocks blocks_; // {0, 0} pairs until the board is first recorded
};

} // namespace RECOVER_BATTLE
