/*
 * Plain value record: numbers start at 0, texts empty.
 */
#pragma once

#include <string>

// One active skill.
struct STATIC_ACTIVESKILLINFO {
    std::string name;
    std::string desc;
    int firstCoolTime = 0;
    int coolTime = 0;
    int maxSkillLevel = 0;
};
