#pragma once

#include "data/STATIC_ACTIVESKILLINFO.h"
#include "units/kvActiveSkillLayer.h"

#include "eng/base/Ref.h"
#include "eng/layout/AnimationManagerDelegate.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Integer;
class Node;
} // namespace eng

class kvBattleCard;
class MonsterInfomation;

// The active skill of one battle card: its row turned into effect stages loaded from layouts, the
// keyword tables that give the row's texts their meaning, the usability checks, and the placing and
// starting of a use.
class kvActiveSkillMgr : public eng::Ref, public eng::AnimationManagerDelegate {
public:
    using Restriction = int (kvActiveSkillMgr::*)(eng::Integer*);

    static kvActiveSkillMgr* create(kvBattleCard* owner);
    ~kvActiveSkillMgr() override;

    void completedAnimationSequenceNamed(const char* name) override;

    // The cached static record; false, with the record untouched, when the skill has no row.
    bool LoadActiveSkillInfo(int skillIndex, STATIC_ACTIVESKILLINFO& info);
    const STATIC_ACTIVESKILLINFO* LoadActiveSkillInfo(int skillIndex);
    void ClearActiveSkillInfo();

    // Loads the stages once: "Aim" and a party hit under the skill node, "Shoot" and a monster hit
    // under the attack node; the last stage carries the effect.
    void loadSkill(int skillIndex, eng::Node* attackEffectNode, eng::Node* skillEffectNode);
    void applyActiveSkillProperties(int skillIndex, kvActiveSkillLayer* layer);
    // 1 when the skill may be used now, else the id of the check that blocks it.
    int CanUseThisSkill(int skillIndex);
    // Locks the board, places the stages and starts them; nothing when the skill was never loaded.
    void startSkill(int skillIndex);
    void clearAllAutoReleaseSkill();
    void clearAllSkill();
    void removeSkill(int skillIndex);

    int GetTargetAttribute(int skillIndex) const;
    int GetSkillAttribute(int skillIndex) const;

    // The usability checks by id ("2" to "12").
    int CheckRestrictionFullHP(eng::Integer* skill);
    int CheckDebuffReduceMonsterDefence(eng::Integer* skill);
    int CheckBuffReduceDamage(eng::Integer* skill);
    int CheckDebuffDotDamageMonster(eng::Integer* skill);
    int CheckDebuffMonsterTurnDelay(eng::Integer* skill);
    int CheckNoChangeBlock(eng::Integer* skill);
    int CheckBuffReduceExplTime(eng::Integer* skill);
    int CheckBuffIncreasePuzzleTime(eng::Integer* skill);
    int CheckBuffIncreaseCardAttack(eng::Integer* skill);
    int CheckNoTarget(eng::Integer* skill);
    int CheckBuffHeal(eng::Integer* skill);

    const std::map<std::string, int>& targetTable() const { return targets_; }
    const std::map<std::string, kvActiveSkillLayer::PropertyFunction>& propertyTable() const {
        return properties_;
    }
    const std::map<std::string, Restriction>& restrictionTable() const { return restrictions_; }
    const std::vector<kvActiveSkillLayer*>* loadedLayers(int skillIndex) const;
    const std::vector<kvActiveSkillLayer*>& autoReleaseLayers() const { return autoRelease_; }
    float delay(int n) const { return n >= 1 && n <= 5 ? delays_[static_cast<std::size_t>(n - 1)] : 0.0f; }
    int getCurrentSkill() const { return currentSkill_; }
    int getStartedSkills() const { return startedSkills_; }

    MonsterInfomation* getAimedMonster() const { return aimedMonster_; }
    void setAimedMonster(MonsterInfomation* monster) { aimedMonster_ = monster; }

private:
    explicit kvActiveSkillMgr(kvBattleCard* owner);
    int monsterDebuffCheck(int skillIndex, unsigned kind, int id);
    int partyBuffCheck(unsigned kind, int id) const;
    void releaseLayers(std::vector<kvActiveSkillLayer*>& layers);

    kvBattleCard* owner_;                                    // not retained: the card owns this manager
    MonsterInfomation* aimedMonster_ = nullptr;              // held by the monster manager
    std::map<int, std::vector<kvActiveSkillLayer*>> loaded_; // each layer retained
    std::vector<kvActiveSkillLayer*> autoRelease_;           // retained
    std::map<int, std::pair<bool, STATIC_ACTIVESKILLINFO>> infos_;
    std::map<std::string, int> targets_;
    std::map<std::string, kvActiveSkillLayer::PropertyFunction> properties_;
    std::map<std::string, Restriction> restrictions_;
    std::array<float, 5> delays_{};
    int currentSkill_ = 0;
    int startedSkills_ = 0;
};
