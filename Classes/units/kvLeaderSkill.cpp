/*
 * Loads a leader skill from its database row and passes the owner and the target array on to the
 * row's effect units. SetIndex has to fill the unit list first, then SetOwner, and SetTargets
 * makes the units act at once. The unit pointers are borrowed from the cache of kvLeaderSkillMgr,
 * so a skill is usable only while that cache still holds them.
 */
#include "units/kvLeaderSkill.h"

#include "data/kvSqlite3Mgr.h"
#include "units/kvLeaderSkillMgr.h"
#include "units/kvLeaderSkillUnit.h"

#include "eng/base/Array.h"

namespace {
constexpr int kLeaderSkillTable = 22; // "Skill_Leader_DataTable"
} // namespace

kvLeaderSkill* kvLeaderSkill::create() {
    auto* skill = new kvLeaderSkill();
    skill->autorelease();
    return skill;
}

kvLeaderSkill::~kvLeaderSkill() {
    if (targets_)
        targets_->release();
}

bool kvLeaderSkill::SetIndex(unsigned index) {
    index_ = index;
    auto* db = kvSqlite3Mgr::sharedInstance();
    const int row = static_cast<int>(index);
    name_ = db->getTableDataByIndex(kLeaderSkillTable, row, "Name");
    description_ = db->getTableDataByIndex(kLeaderSkillTable, row, "SkillDesc");
    units_.clear();
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        const std::string type = db->getTableDataByIndex(kLeaderSkillTable, row, "Skill_Type_" + n);
        if (type.empty())
            break;
        kvLeaderSkillUnit* unit = kvLeaderSkillMgr::sharedInstance()->GetLeaderSkillUnit(type);
        if (!unit)
            continue;
        // A type of unknown kind is skipped, not treated as the end: if only types 1 and 3 are
        // known, two entries are stored, each with the texts of its own column number.
        units_.push_back({unit, db->getTableDataByIndex(kLeaderSkillTable, row, "target_" + n),
                          db->getTableDataByIndex(kLeaderSkillTable, row, "attribute_" + n),
                          db->getTableDataByIndex(kLeaderSkillTable, row, "cardtype_" + n)});
    }
    return true;
}

// Another skill with the same type text shares the unit and overwrites this owner, so call it
// right before SetTargets, which does not set the owner again.
void kvLeaderSkill::SetOwner(eng::Ref* owner) {
    owner_ = owner;
    for (const SKILL_UNIT& u : units_)
        u.unit->SetOwner(owner);
}

void kvLeaderSkill::SetTargets(eng::Array* targets) {
    // Retaining before the release keeps the array alive when the same one is handed in twice.
    if (targets)
        targets->retain();
    if (targets_)
        targets_->release();
    targets_ = targets;
    for (const SKILL_UNIT& u : units_) {
        u.unit->SetAttribute(u.attribute);
        u.unit->SetCardType(u.cardType);
        u.unit->SetTargets(targets);
    }
}
