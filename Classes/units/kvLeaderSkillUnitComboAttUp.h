#pragma once

#include "units/kvLeaderSkillUnit.h"

#include <vector>

// More attack number for this turn's cards when the combo reaches the unit's count.
class kvLeaderSkillUnitComboAttUp : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitComboAttUp* create(int neededCombo);
    void SetTargets(eng::Array* targets) override;
    int getNeededCombo() const { return neededCombo_; }
    // Each card's number n becomes trunc(op(v, n)), counted up in 0.4 s with the attack pose.
    static void raiseNumbers(const kvLeaderSkillUnit& unit, const std::vector<kvBattleCard*>& cards);

private:
    explicit kvLeaderSkillUnitComboAttUp(int neededCombo)
        : kvLeaderSkillUnit(11), neededCombo_(neededCombo) {}
    int neededCombo_ = 1;
};
