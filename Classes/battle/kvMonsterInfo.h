#pragma once

#include "battle/kvMonsterData.h"
#include "battle/kvSaveObject.h"

#include <memory>
#include <string>
#include <vector>

namespace RECOVER_BATTLE {

// The monsters of a saved wave, in the wave's order ("MonsterInfo_<wave>.dat").
class kvMonsterInfo : public kvSaveObject {
public:
    static constexpr int kMaxMonsters = 5;

    explicit kvMonsterInfo(int number) : number_(number) {}

    bool SaveData() override;
    bool LoadData() override;
    void ClearData() override { entries_.clear(); }
    void ClearFile() override;

    kvMonsterData* AddMonsterData(SecureInt id);
    // The first entry whose id has that value.
    kvMonsterData* GetMonsterData(int id) const;
    kvMonsterData* GetMonsterDataWithArrayIndex(int position) const;
    int size() const { return static_cast<int>(entries_.size()); }
    std::string filePath() const;

private:
    int number_;
    std::vector<std::unique_ptr<kvMonsterData>> entries_;
};

} // namespace RECOVER_BATTLE
