#pragma once

#include "units/MONSTER_INFO.h"

#include "eng/base/Geometry.h"
#include "eng/base/Ref.h"

#include <map>

namespace eng {
class Node;
} // namespace eng

class kvMonsterGaugeLayer;
class kvMonsterLayer;

// One monster of the current wave: its view and HP gauge, battle numbers, debuffs and aim points.
// Current HP, maximum HP and the attack-turn counter live in the gauge (alive = gauge HP above 0).
class MonsterInfomation : public eng::Ref {
public:
    static MonsterInfomation* create();
    ~MonsterInfomation() override;

    kvMonsterGaugeLayer* getGaugeLayer() const { return gaugeLayer_; }
    void setGaugeLayer(kvMonsterGaugeLayer* gauge) { gaugeLayer_ = gauge; }
    kvMonsterLayer* getMonsterLayer() const { return monsterLayer_; }
    void setMonsterLayer(kvMonsterLayer* view) { monsterLayer_ = view; }
    int getAttackValue() const { return attackValue_; }
    void setAttackValue(int v) { attackValue_ = v; }
    unsigned int getDefenseValue() const { return defenseValue_; }
    void setDefenseValue(unsigned int v) { defenseValue_ = v; }
    int getAttribute() const { return attribute_; }
    void setAttribute(int v) { attribute_ = v; }
    eng::Node* getAimNode() const { return aimNode_; }
    void setAimNode(eng::Node* node) { aimNode_ = node; }
    eng::Node* getBaseNode() const { return baseNode_; }
    void setBaseNode(eng::Node* node) { baseNode_ = node; }
    float getTouchScale() const { return touchScale_; }
    void setTouchScale(float s) { touchScale_ = s; }
    unsigned long getPredictedHp() const { return predictedHp_; }
    void setPredictedHp(unsigned long hp) { predictedHp_ = hp; }
    const std::map<unsigned long, MONSTER_INFO::EXTRA_STAT>& getExtraStats() const { return extraStats_; }
    const eng::Point& getHitPoint() const { return hitPoint_; }
    bool getIsDead() const { return isDead_; }
    bool getIsLastAttacker() const { return isLastAttacker_; }
    void setIsLastAttacker(bool last) { isLastAttacker_ = last; }
    double getPreCalcuDamage() const { return preCalcuDamage_; }
    void setPreCalcuDamage(double d) { preCalcuDamage_ = d; }

    // Current HP on the gauge (0 without gauge); alive while above 0.
    unsigned long getCurrentHp() const;
    bool isAlive() const { return getCurrentHp() > 0; }
    // Attack-turn counter on the gauge (0 without gauge).
    int getTurn() const;
    // The view's boss flag (false without view).
    bool isBoss() const;

    int GetTotalAttackValue() const;
    unsigned int GetTotalDefenseValue() const;
    void AddExtraStat(MONSTER_INFO::EXTRA_STAT& stat);
    // The first live record, in key order, whose kind shares a bit with mask; null when none.
    MONSTER_INFO::EXTRA_STAT* HaveSkillUnit(unsigned long mask);
    void TurnDownExtraStat();
    bool ApplyDebuff();
    void Attack();
    void ApplyAttackDamage();
    void SetDead();
    void DisappearGauge();
    void SetAimTargetVisible(bool visible);
    void SetActiveSkillTargetVisible(bool visible);
    eng::Point getAimCenter() const;
    eng::Point getRandomAimCenter(bool fresh);
    eng::Point getMonsterFootPos() const;
    void Clear();

private:
    MonsterInfomation() = default;
    void onAttackEffectEnd();

    kvMonsterGaugeLayer* gaugeLayer_ = nullptr; // child of a wave node
    kvMonsterLayer* monsterLayer_ = nullptr;    // child of a wave node
    int attackValue_ = 0;
    unsigned int defenseValue_ = 0;
    int attribute_ = 0;
    eng::Node* aimNode_ = nullptr;
    eng::Node* baseNode_ = nullptr;
    float touchScale_ = 1.0f;
    unsigned long predictedHp_ = 0;
    std::map<unsigned long, MONSTER_INFO::EXTRA_STAT> extraStats_;
    eng::Point hitPoint_;
    bool isDead_ = false;
    bool isLastAttacker_ = false;
    double preCalcuDamage_ = 0.0;
};
