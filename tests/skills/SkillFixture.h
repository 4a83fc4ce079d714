#pragma once

#include "party/PartyBattleFixture.h"

#include "data/kvSqlite3Mgr.h"
#include "eng/base/Array.h"

#include <filesystem>
#include <string>

// The board's battle screen with the party row and a wave, plus rows of this test's own.
class SkillFixture : public PartyBattleFixture {
protected:
    // Runs SQL on this test's copies of the database (the shipped one and the game's cached copy,
    // when made); the game reads it again on its next use.
    void sql(const std::string& text) {
        kvSqlite3Mgr::DeleteInstance();
        for (const std::string& path : {sandbox.writable() + "gamedata.sqlite", sandbox.cachedDatabase()}) {
            if (!std::filesystem::exists(path))
                continue;
            ASSERT_NO_FATAL_FAILURE(GameDataSandbox::runSql(path, text));
        }
    }

    // An active-skill row: targets, keywords, restriction and its one hit stage.
    void activeSkill(int idx, const std::string& target1, const std::string& type1,
                     const std::string& attribute1, const std::string& restriction = "",
                     const std::string& target2 = "", const std::string& type2 = "",
                     const std::string& persistency = "3", const std::string& hit1 = "BATTLE_SKILL_HIT.ccbi",
                     const std::string& icon = "") {
        sql("INSERT INTO Skill_Active_DataTable (idx, Name, SkillDesc, FSkillCoolTime, SkillCoolTime, "
            "MaxSkillLv, "
            "target_1, target_2, attribute_1, attribute_2, Icon, persistency_1, skill_type_1, skill_type_2, "
            "Skill_interdict_attr, Aim, Shoot, Hit1, Hit2) VALUES (" +
            std::to_string(idx) + ", 'Test', 'A test skill.', '0', '0', '1', '" + target1 + "', '" + target2 +
            "', '" + attribute1 + "', '', '" + icon + "', '" + persistency + "', '" + type1 + "', '" + type2 +
            "', '" + restriction + "', '', '', '" + hit1 + "', '');");
    }

    // The battle layer's skill-effect and attack-effect nodes, where skills load their stages.
    void nodes() {
        attackNode = eng::Node::create();
        skillNode = eng::Node::create();
        battle->addChild(attackNode);
        battle->addChild(skillNode);
        battle->setBattleChildNode(kvBattleLayer::kAttackEffectLayer, attackNode);
        battle->setBattleChildNode(kvBattleLayer::kSkillActiveLayer, skillNode);
    }
    eng::Node* attackNode = nullptr;
    eng::Node* skillNode = nullptr;

    static eng::Array* arrayOf(std::initializer_list<eng::Ref*> objects) {
        eng::Array* a = eng::Array::create();
        for (eng::Ref* o : objects)
            a->addObject(o);
        return a;
    }
};
