#pragma once

#include <string>
#include <vector>

class MonsterInfomation;
class kvBattleLayer;
namespace RECOVER_BATTLE {
class kvStageInfo;
}

// Keeps the current wave's resume record up to date at each turn the way the battle layer will
// (party HP, turns, combo and chain, cards' skill turns, monsters with their debuffs, the board)
// and saves its files.
class WaveRecorder {
public:
    // Starts the battle's first wave record for the party and the monsters.
    void start(kvBattleLayer* battle, const std::vector<MonsterInfomation*>& monsters);
    // Fills and saves the record after `turns` turns; the line says what was saved.
    std::string save(int turns);

private:
    kvBattleLayer* battle_ = nullptr;
    std::vector<MonsterInfomation*> monsters_;
    RECOVER_BATTLE::kvStageInfo* record_ = nullptr;
};
