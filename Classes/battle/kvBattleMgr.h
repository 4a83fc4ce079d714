#pragma once

#include "eng/base/Ref.h"
#include "eng/layout/AnimationManagerDelegate.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class AnimationManager;
class Node;
} // namespace eng

class CardRevolver;
class MonsterInfomation;

// Turns the party's planned shots into volleys, one per target monster, fired one volley at a time
// with an aim marker jumping onto the target; keeps the tapped aim target, the wave counter and the
// active-skill uses per party slot.
class kvBattleMgr : public eng::Ref, public eng::AnimationManagerDelegate {
public:
    static kvBattleMgr* sharedInstance();
    // Null once the battle is over (pending actions check it).
    static kvBattleMgr* existingInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();
    ~kvBattleMgr() override;

    void completedAnimationSequenceNamed(const char* name) override;

    void reset();
    void setAimLayer(eng::Node* parent);
    void battleCardLoading();
    void ready();
    // The seconds the marker needs; null aims at the first volley's target.
    float aiming(MonsterInfomation* monster);
    void attack();
    void releaseGun(float dt = 0);
    bool checkRemainingRevolver();
    MonsterInfomation* currentTarget() const;
    void aimFireEffect();
    void aimInvisible();
    void SetAimTargeting(MonsterInfomation* monster) { aimTarget_ = monster; }
    MonsterInfomation* GetAimTarget() const { return aimTarget_; }
    int nextStage() { return ++waveCounter_; }
    bool checkNextStage() const;
    bool checkUserDead() const;
    void cardTurnEnd() { aimedMonster_ = nullptr; }
    void monsterAttack();
    void IncCardSkillUseNum(int slot);
    void ResetCardSkillUseNum() { skillUses_.fill(0); }
    int GetCardSkillUseNum(int slot) const;
    void RemoveAll();
    // A version-4 UUID drawn on the first call, the same text afterwards.
    const std::string& GetBattleUID();

    int getWaveCounter() const { return waveCounter_; }
    const std::vector<CardRevolver*>& getRevolvers() const { return revolvers_; }
    bool hasRevolvers() const { return built_; }
    MonsterInfomation* getAimedMonster() const { return aimedMonster_; }
    eng::Node* getAimNode() const { return aimNode_; }
    // The delays of the last volley fired and the wait before its release.
    const std::vector<float>& lastShotDelays() const { return lastDelays_; }
    float lastReleaseDelay() const { return lastRelease_; }

private:
    kvBattleMgr() = default;
    void clearRevolvers();

    int waveCounter_ = 0;
    std::vector<CardRevolver*> revolvers_; // retained, the next one first
    bool built_ = false;                   // a volley set was built (possibly empty)
    MonsterInfomation* aimedMonster_ = nullptr;
    MonsterInfomation* aimTarget_ = nullptr;
    eng::Node* aimNode_ = nullptr;                 // retained
    eng::AnimationManager* aimTimeline_ = nullptr; // retained
    std::array<int, 6> skillUses_{};
    bool firstAim_ = true;
    std::vector<float> lastDelays_;
    float lastRelease_ = 0.0f;
    std::string battleUid_;
};
