#pragma once

#include "data/STATIC_ACTIVESKILLINFO.h"

#include "eng/base/Ref.h"

namespace eng {
class Node;
} // namespace eng

class kvBattleCard;
class MonsterInfomation;

// The active skill of one battle card. For now it reads the skill's static record and keeps the
// monster the skill would aim at; loading and starting effects come with the skills themselves.
class kvActiveSkillMgr : public eng::Ref {
public:
    static kvActiveSkillMgr* create(kvBattleCard* owner);

    // False, with the record untouched, when the skill has no row.
    bool LoadActiveSkillInfo(int skillIndex, STATIC_ACTIVESKILLINFO& info);
    // Loads no effect yet; keeps the skill and its two effect layers.
    void loadActiveSkill(int skillIndex, eng::Node* effectLayer, eng::Node* backLayer);
    void startSkill(int skillIndex);

    MonsterInfomation* getAimedMonster() const { return aimedMonster_; }
    void setAimedMonster(MonsterInfomation* monster) { aimedMonster_ = monster; }
    int getLoadedSkill() const { return loadedSkill_; }
    int getStartedSkills() const { return startedSkills_; }

private:
    explicit kvActiveSkillMgr(kvBattleCard* owner) : owner_(owner) {}

    kvBattleCard* owner_;                       // not retained: the card owns this manager
    MonsterInfomation* aimedMonster_ = nullptr; // held by the monster manager
    eng::Node* effectLayer_ = nullptr;
    eng::Node* backLayer_ = nullptr;
    int loadedSkill_ = 0;
    int startedSkills_ = 0;
};
