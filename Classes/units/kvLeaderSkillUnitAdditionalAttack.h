#pragma once

#include "units/kvLeaderSkillUnit.h"

#include <functional>

class MonsterInfomation;

// A leader-skill attack on every monster of the record, in the leader-skill turn.
class kvLeaderSkillUnitAdditionalAttack : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitAdditionalAttack* create();
    void SetTargets(eng::Array* targets) override;
    // r = trunc(op(v, owner's attack)); 1 when r is not above the defense, else r − defense.
    virtual double CalcuDamage(MonsterInfomation* monster);
    // The hit on one monster, for the owner card: damage number, HP, shake, aim and dead check, and
    // the wave record's largest hit.
    void AttackMonster(MonsterInfomation* monster);
    // Told of every unit attack (a trace of the scripted play); null: none.
    using Observer = std::function<void(const kvLeaderSkillUnitAdditionalAttack& unit,
                                        MonsterInfomation* monster, unsigned long damage)>;
    static void setObserver(Observer observer);

protected:
    explicit kvLeaderSkillUnitAdditionalAttack(int kind) : kvLeaderSkillUnit(kind) {}
    static double overDefense(double r, MonsterInfomation* monster);
};
