#pragma once

#include "data/STATIC_ACTIVESKILLINFO.h"

// Reads active skills.
class kvStaticActiveSkillDB {
public:
    static kvStaticActiveSkillDB* Instance();
    // False, with the record untouched, when the skill has no row.
    bool getInfo(int skillIdx, STATIC_ACTIVESKILLINFO& info);

private:
    kvStaticActiveSkillDB() = default;
};
