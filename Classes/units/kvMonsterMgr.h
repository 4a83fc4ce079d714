#pragma once

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"
#include "eng/layout/AnimationManagerDelegate.h"

#include <vector>

namespace eng {
class Node;
} // namespace eng

class kvBattleLayer;
class MonsterInfomation;

// The battle singleton owning the current wave's monsters: built from the stage record and the
// monster tables, counted down, attacking one after another, and taken out of play when defeated.
class kvMonsterMgr : public eng::Ref, public eng::AnimationManagerDelegate {
public:
    static kvMonsterMgr* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();
    ~kvMonsterMgr() override;

    kvBattleLayer* getBattleLayer() const { return battleLayer_; }
    void setBattleLayer(kvBattleLayer* layer) { battleLayer_ = layer; }
    void completedAnimationSequenceNamed(const char* name) override;

    // Null when the monster's row, view, gauge or damage effect cannot be built; nothing is added then.
    MonsterInfomation* addMonster(eng::Node* parent, int stage, int slot, int monsterIndex, float scale,
                                  bool boss);
    void clearMonster();
    MonsterInfomation* getMonsterAtIndex(int i) const;
    int getMonsterCount() const { return static_cast<int>(monsters_.size()); }
    const std::vector<MonsterInfomation*>& monsters() const { return monsters_; }
    // Alive monsters in list order; with limit != 0 only those with current HP at most limit.
    void getAliveMonster(std::vector<MonsterInfomation*>& out, int limit) const;
    // The same on the predicted HP.
    void getAliveMonsterNextTurn(std::vector<MonsterInfomation*>& out, int limit) const;
    // The first alive monster whose touch area (scaled by its touchScale) holds the world point.
    MonsterInfomation* GetMonster(const eng::Point& world) const;
    bool deadCheck();
    void monsterTurnDown();
    void monsterZeroTurnCheck();
    void attackAll();
    void attackEnd();
    void ApplyDebuff(float delay);
    void RunApplyDebuff();
    bool checkAliveMonster() const;
    bool checkActiveMonster() const;
    int getCurrentMonster() const { return 0; }

    // "MONSTER_ATTACK_DELAY" in seconds; a value that is not a number reads as 0.
    static float attackDelay();

private:
    kvMonsterMgr() = default;

    std::vector<MonsterInfomation*> monsters_; // retained
    kvBattleLayer* battleLayer_ = nullptr;
};
