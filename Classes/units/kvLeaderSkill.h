#pragma once

#include "eng/base/Ref.h"

#include <string>
#include <vector>

namespace eng {
class Array;
} // namespace eng
class kvLeaderSkillUnit;

// One leader skill: a row of "Skill_Leader_DataTable" with up to three shared units. Before each use
// the caller sets the owner card and then hands the objects to work on.
class kvLeaderSkill : public eng::Ref {
public:
    struct SKILL_UNIT {
        kvLeaderSkillUnit* unit = nullptr; // owned by the manager
        std::string target;
        std::string attribute;
        std::string cardType;
    };

    static kvLeaderSkill* create();
    ~kvLeaderSkill() override;

    virtual void SetOwner(eng::Ref* owner);
    // Each unit gets its mask and card type from this skill's texts, then acts on the array.
    virtual void SetTargets(eng::Array* targets);
    // Reads the row; the units stop at the first empty "Skill_Type_i".
    bool SetIndex(unsigned index);

    const std::string& getName() const { return name_; }
    const std::string& getDescription() const { return description_; }
    unsigned getIndex() const { return index_; }
    const std::vector<SKILL_UNIT>& getUnits() const { return units_; }

private:
    kvLeaderSkill() = default;
    std::string name_;
    std::string description_;
    unsigned index_ = 0;
    eng::Ref* owner_ = nullptr;     // not retained
    eng::Array* targets_ = nullptr; // retained
    std::vector<SKILL_UNIT> units_;
};
