/*
 * Plain value record whose numbers start at 0 and whose texts start empty, so an unfilled card
 * reads as zeros rather than garbage. Copies are independent, strings included.
 */
#pragma once

#include <string>

// One card kind, read from the game database.
struct STATIC_CARDINFO {
    int dataIndex = 0;
    int hpTable = 0;
    int cost = 0;
    int rank = 0;
    int maxRank = 0;
    int atkTable = 0;
    int healTable = 0;
    int attribute = 0;
    int cardType = 0;
    int maxLevel = 0;
    int expTable = 0;
    // Fixed at five slots, each 0 until filled; code that fills it must stop at index 4.
    int evolutionMaterial[5] = {0, 0, 0, 0, 0};
    int evolutionResult = 0;
    float enhanceBaseExp = 0.0f;
    float basePrice = 0.0f;
    std::string name;
    std::string eName;
    std::string bigImage;
    std::string smallImage;
    std::string iconImage;
    int leaderSkill = 0;
    int activeSkill = 0;
    std::string leaderSkillName;
    std::string leaderSkillDesc;
    std::string activeSkillName;
    std::string activeSkillDesc;
    int firstSkillCoolTime = 0;
    int skillCoolTime = 0;
    int maxSkillLevel = 0;
    int skillLevelUpGroup = 0;
    std::string categoryName;
    std::string getInfo;
    int getInfoLinkAttr = 0;
    int getInfoLinkValue = 0;
};
