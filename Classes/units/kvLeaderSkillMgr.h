#pragma once

#include "eng/base/Ref.h"

#include <map>
#include <string>

class kvLeaderSkill;
class kvLeaderSkillUnit;

// The battle's leader skills, read on first use and kept until the battle ends, and one unit per
// distinct type text, shared by every skill that names it.
class kvLeaderSkillMgr : public eng::Ref {
public:
    static kvLeaderSkillMgr* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();
    ~kvLeaderSkillMgr() override;

    // Null for an index of 0 or below (no skill).
    kvLeaderSkill* GetLeaderSkill(const int& index);
    // The cached unit of exactly this text, else a new one; null (nothing cached) for an unknown kind.
    kvLeaderSkillUnit* GetLeaderSkillUnit(const std::string& type);
    // The unit factory: value after the first "_", operator by the first "x", "+" or "-", the
    // leading number, and the kind by the first listed keyword the text contains. Autoreleased.
    static kvLeaderSkillUnit* CreateLeaderSkillUnit(const std::string& type);

    void RemoveAllSkillUnit();
    void RemoveAllSkill();
    void RemoveAll();

private:
    kvLeaderSkillMgr() = default;
    std::map<int, kvLeaderSkill*> skills_;            // retained
    std::map<std::string, kvLeaderSkillUnit*> units_; // retained
};
