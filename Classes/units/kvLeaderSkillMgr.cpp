/*
 * Turns the type texts of the skill table into effect units and caches both the units and the
 * whole skills. GetLeaderSkill builds a skill on a miss, the skill's SetIndex calls back into
 * GetLeaderSkillUnit for its types, and a miss there goes to CreateLeaderSkillUnit and its keyword
 * table. Both caches hold one reference per entry, given back when they are emptied. Skills point
 * at cached units without retaining them, so the two caches have to be emptied together.
 */
#include "units/kvLeaderSkillMgr.h"

#include "units/kvLeaderSkill.h"
#include "units/kvLeaderSkillUnitAdditionalAttack.h"
#include "units/kvLeaderSkillUnitAutoHeal.h"
#include "units/kvLeaderSkillUnitAutoHealParty.h"
#include "units/kvLeaderSkillUnitBlockDestroyTime.h"
#include "units/kvLeaderSkillUnitCardAttack.h"
#include "units/kvLeaderSkillUnitCardHP.h"
#include "units/kvLeaderSkillUnitCardHeal.h"
#include "units/kvLeaderSkillUnitComboAttUp.h"
#include "units/kvLeaderSkillUnitContainAttributeCardAttUp.h"
#include "units/kvLeaderSkillUnitCounterAttack.h"
#include "units/kvLeaderSkillUnitDamage.h"
#include "units/kvLeaderSkillUnitPuzzleTime.h"
#include "units/kvLeaderSkillUnitWillOfLife.h"

#include "eng/base/Float.h"

#include <cstdlib>
#include <functional>

namespace {
kvLeaderSkillMgr* g_leaders = nullptr;

// The keyword may stand anywhere in a type text and is compared with case; make gives a fresh unit
// that still lacks its operator and value.
struct UnitKind {
    const char* keyword;
    std::function<kvLeaderSkillUnit*()> make;
};

// In the order the keywords are tried.
const std::vector<UnitKind>& unitKinds() {
    // Built once, on the first call. No keyword in the list is part of another, so the order
    // matters only for a text that contains two of them; a new keyword such as "comboattup1" would
    // have to come after "comboattup10".
    static const std::vector<UnitKind> kinds = [] {
        std::vector<UnitKind> k = {
            {"dmgreduce", [] { return kvLeaderSkillUnitDamage::create(); }},
            {"atthpup", [] { return kvLeaderSkillUnitCardHP::create(); }},
            {"addiatt", [] { return kvLeaderSkillUnitAdditionalAttack::create(); }},
            {"atthealup", [] { return kvLeaderSkillUnitCardHeal::create(); }},
            {"aheal_byCard", [] { return kvLeaderSkillUnitAutoHeal::create(); }},
            {"aheal_byParty", [] { return kvLeaderSkillUnitAutoHealParty::create(); }},
            {"TTbonus", [] { return kvLeaderSkillUnitPuzzleTime::create(); }},
            {"attattup", [] { return kvLeaderSkillUnitCardAttack::create(); }},
            {"perse_byHPRatio", [] { return kvLeaderSkillUnitWillOfLife::create(); }},
        };
        static const char* const combos[] = {"comboattup3", "comboattup4", "comboattup5", "comboattup6",
                                             "comboattup7", "comboattup8", "comboattup9", "comboattup10"};
        // The position in the array gives the combo count, from "comboattup3" at i = 0 with 3 to
        // "comboattup10" at i = 7 with 10, so the names must stay in order. Capturing n by value
        // gives each entry its own number.
        for (int i = 0; i < 8; ++i)
            k.push_back({combos[i], [n = i + 3] { return kvLeaderSkillUnitComboAttUp::create(n); }});
        k.push_back({"counteratt25", [] { return kvLeaderSkillUnitCounterAttack::create(0.25f); }});
        k.push_back({"counteratt50", [] { return kvLeaderSkillUnitCounterAttack::create(0.5f); }});
        k.push_back({"ExplTimeReduceA", [] { return kvLeaderSkillUnitBlockDestroyTime::create(); }});
        static const char* const contains[] = {"rc3attup", "rc4attup", "sc3attup", "sc4attup", "gc3attup",
                                               "gc4attup", "pc3attup", "pc4attup", "bc3attup", "bc4attup"};
        // The names come in pairs per attribute, in the order of TARGET_ATTRIBUTE: i = 5,
        // "gc4attup", gives a = 5 / 2 + 1 = 3 (G) and n = 5 % 2 + 3 = 4.
        for (int i = 0; i < 10; ++i)
            k.push_back({contains[i], [a = i / 2 + 1, n = i % 2 + 3] {
                             return kvLeaderSkillUnitContainAttributeCardAttUp::create(a, n);
                         }});
        return k;
    }();
    return kinds;
}
} // namespace

kvLeaderSkillMgr* kvLeaderSkillMgr::sharedInstance() {
    if (!g_leaders)
        g_leaders = new kvLeaderSkillMgr();
    return g_leaders;
}

void kvLeaderSkillMgr::EnableCreateInstance() {}

// The release runs the destructor, which empties both caches, once no one else holds a reference;
// a later sharedInstance() starts with a new, empty manager.
void kvLeaderSkillMgr::DeleteInstance() {
    if (g_leaders)
        g_leaders->release();
    g_leaders = nullptr;
}

kvLeaderSkillMgr::~kvLeaderSkillMgr() {
    RemoveAll();
}

kvLeaderSkill* kvLeaderSkillMgr::GetLeaderSkill(const int& index) {
    if (index <= 0)
        return nullptr;
    auto it = skills_.find(index);
    if (it != skills_.end())
        return it->second;
    // create() returns an autoreleased object, so the retain below is what keeps the skill in the
    // map. A later call with this index returns the same object without reading the table again.
    kvLeaderSkill* skill = kvLeaderSkill::create();
    skill->SetIndex(static_cast<unsigned>(index));
    skill->retain();
    skills_[index] = skill;
    return skill;
}

kvLeaderSkillUnit* kvLeaderSkillMgr::GetLeaderSkillUnit(const std::string& type) {
    auto it = units_.find(type);
    if (it != units_.end())
        return it->second;
    kvLeaderSkillUnit* unit = CreateLeaderSkillUnit(type);
    if (!unit)
        return nullptr;
    unit->retain();
    units_[type] = unit;
    return unit;
}

// Example: "attattup_x1.5" leaves "x1.5" after the underscore, which gives OPERATOR_MULTIPLY and
// 1.5, and the keyword "attattup" picks the card attack unit. Without an underscore the whole text
// is searched for the operator.
kvLeaderSkillUnit* kvLeaderSkillMgr::CreateLeaderSkillUnit(const std::string& type) {
    const std::size_t underscore = type.find('_');
    std::string v = underscore == std::string::npos ? type : type.substr(underscore + 1);
    // Stands when the value part has no sign: "attattup_500" sets the stat to 500.
    OPERATOR_TYPE op = OPERATOR_SET;
    // The signs are tried in this order over the whole value part, so "x-2" means multiply by -2,
    // not subtract 2.
    if (const std::size_t p = v.find('x'); p != std::string::npos) {
        op = OPERATOR_MULTIPLY;
        v = v.substr(p + 1);
    } else if (const std::size_t q = v.find('+'); q != std::string::npos) {
        op = OPERATOR_ADD;
        v = v.substr(q + 1);
    } else if (const std::size_t r = v.find('-'); r != std::string::npos) {
        op = OPERATOR_SUBTRACT;
        v = v.substr(r + 1);
    }
    // strtod takes the longest number at the start; a text without one gives 0.
    const float value = static_cast<float>(std::strtod(v.c_str(), nullptr));
    for (const UnitKind& kind : unitKinds()) {
        if (type.find(kind.keyword) == std::string::npos)
            continue;
        kvLeaderSkillUnit* unit = kind.make();
        // Operator and value go to units of every kind, also to those whose create() already took
        // numbers from the keyword.
        unit->SetOperatorType(op);
        unit->SetValue(eng::Float::create(value));
        return unit;
    }
    return nullptr;
}

// Moving the map out first means the member is already empty while the releases run.
void kvLeaderSkillMgr::RemoveAllSkillUnit() {
    auto units = std::move(units_);
    units_.clear();
    for (auto& [type, unit] : units)
        unit->release();
}

void kvLeaderSkillMgr::RemoveAllSkill() {
    auto skills = std::move(skills_);
    skills_.clear();
    for (auto& [index, skill] : skills)
        skill->release();
}

void kvLeaderSkillMgr::RemoveAll() {
    RemoveAllSkillUnit();
    RemoveAllSkill();
}
