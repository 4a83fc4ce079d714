#pragma once

class kvLeaderSkill;

// The battle's leader skills. No skill is built yet, so every index answers "no skill" and the
// party's leader-skill steps pass over it.
class kvLeaderSkillMgr {
public:
    static kvLeaderSkillMgr* sharedInstance();
    static void EnableCreateInstance();
    static void DeleteInstance();

    // Null: no skill for that index.
    kvLeaderSkill* GetLeaderSkill(int index) const;

private:
    kvLeaderSkillMgr() = default;
};
