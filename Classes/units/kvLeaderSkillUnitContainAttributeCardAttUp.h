#pragma once

#include "units/kvLeaderSkillUnit.h"

// More attack number for this turn's cards when an attacking card of the unit's attribute is among
// attacking cards of enough different attributes.
class kvLeaderSkillUnitContainAttributeCardAttUp : public kvLeaderSkillUnit {
public:
    static kvLeaderSkillUnitContainAttributeCardAttUp* create(int attribute, int neededCount);
    void SetTargets(eng::Array* targets) override;
    int getNeededAttribute() const { return attribute_; }
    int getNeededCount() const { return neededCount_; }

private:
    kvLeaderSkillUnitContainAttributeCardAttUp(int attribute, int neededCount)
        : kvLeaderSkillUnit(12), attribute_(attribute), neededCount_(neededCount) {}
    int attribute_;
    int neededCount_;
};
