#pragma once

#include "FixtureBattle.h"

#include "battle/BoardRandom.h"
#include "battle/kvBattleFSM.h"
#include "battle/kvBattleLayer.h"
#include "data/SAreaInfo.h"
#include "data/SAreaInfoFile.h"
#include "data/kvSqlite3Mgr.h"
#include "data/kvStageInfoFromNetwork.h"
#include "framework/kvLoaderRegistry.h"
#include "support/AppHarness.h"
#include "support/GameDataSandbox.h"
#include "units/MonsterInfomation.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"
#include "units/kvMonsterMgr.h"

#include "eng/director/Director.h"
#include "eng/layout/AnimationManager.h"
#include "eng/node/Scene.h"
#include "eng/storage/FileUtils.h"
#include "eng/storage/Settings.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A battle screen reduced to its monster side: the battle layer with the skill-active (boss gauges)
// and damage-effect nodes, plain wave nodes, a stage record in the stage manager and the fixture
// database (plus rows a test adds to its own copy).
class MonsterFixture : public ::testing::Test {
protected:
    static constexpr int kStage = 9001;

    void SetUp() override {
        eng::FileUtils* files = eng::FileUtils::getInstance();
        files->setPackageRoot(std::string(ORV_SOURCE_DIR) + "/Resources/");
        files->addPackageSubfolder("data/");
        files->addSearchPath(sandbox.writable(), true);
        // The game's cached copy, so that a test's own rows reach it on the next load.
        std::filesystem::create_directories(std::filesystem::path(database()).parent_path());
        std::filesystem::copy_file(GameDataSandbox::fixtureDatabase(), database(),
                                   std::filesystem::copy_options::overwrite_existing);
        BoardRandom::shared().reset();
        BoardRandom::shared().setDealSeed([] { return 1234L; });
        BoardRandom::shared().reseedForDeal();
        kvStageInfoFromNetwork::Instance()->reset();
        kvBattleFSM::EnableCreateInstance();
        kvMonsterMgr::EnableCreateInstance();
        kvLoaderRegistry::registerAll();
        FixtureBattle::heroPastTutorial();

        scene = eng::Scene::create();
        battle = kvBattleLayer::create();
        scene->addChild(battle);
        skillActive = eng::Node::create();
        damageEffects = eng::Node::create();
        battle->addChild(skillActive);
        battle->addChild(damageEffects);
        battle->setBattleChildNode(kvBattleLayer::kSkillActiveLayer, skillActive);
        battle->setBattleChildNode(kvBattleLayer::kDamageEffectLayer, damageEffects);
        battle->setPartyMaxHp(5000);
        battle->setPartyHp(5000);
        kvMonsterMgr::sharedInstance()->setBattleLayer(battle);
        kvBattleFSM::sharedInstance()->setBattleLayer(battle);
        eng::Director::instance()->runWithScene(scene);
        h.step();
    }

    void TearDown() override {
        kvMonsterMgr::DeleteInstance();
        kvBattleFSM::DeleteInstance();
        kvStageInfoFromNetwork::Instance()->reset();
        BoardRandom::shared().reset();
    }

    std::string database() const { return sandbox.cachedDatabase(); }

    // Runs SQL on this test's copy of the database; the game reads it again on its next use.
    void sql(const std::string& text) {
        kvSqlite3Mgr::DeleteInstance();
        GameDataSandbox::runSql(database(), text);
    }

    // The debuff columns of the active-skill table, when the fixture does not carry them yet.
    void addSkillColumns() {
        for (const char* column : {"Icon", "persistency_1", "DBuffB", "DBuffF"}) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(database().c_str(), &db), SQLITE_OK);
            const std::string probe = std::string("select ") + column + " from Skill_Active_DataTable";
            const bool present = sqlite3_exec(db, probe.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
            if (!present)
                sql(std::string("ALTER TABLE Skill_Active_DataTable ADD COLUMN ") + column + " TEXT;");
        }
    }

    // A debuff skill row: its icon, turns text and effect files.
    void addSkill(int idx, const std::string& icon, const std::string& persistency = "3",
                  const std::string& back = "", const std::string& front = "") {
        addSkillColumns();
        sql("INSERT INTO Skill_Active_DataTable (idx, Icon, persistency_1, DBuffB, DBuffF) VALUES (" +
            std::to_string(idx) + ", '" + icon + "', '" + persistency + "', '" + back + "', '" + front +
            "');");
    }

    static void writeLayout(const std::string& path, const std::string& json) {
        std::ofstream out(path, std::ios::binary);
        out << json;
    }
    // A layout of this test, found through the writable folder.
    void writeTestLayout(const std::string& name, const std::string& json) const {
        writeLayout(sandbox.writable() + name, json);
    }

    struct Mob {
        int mobIdx = 1, attr = 1, attackTurn = 2, waitTurn = 0;
        unsigned hp = 1000, attack = 100, defense = 0, gold = 10;
        // A monster of the given HP, turns to its attack, defense and attribute; the rest as above.
        static Mob of(unsigned hp, int turns, unsigned defense = 0, int attribute = 1) {
            Mob m;
            m.attr = attribute;
            m.attackTurn = turns;
            m.hp = hp;
            m.defense = defense;
            return m;
        }
    };
    // One wave of the given monsters, an optional drop (slot, kind, value) and rank.
    static SAreaInfo stageOf(const std::vector<Mob>& mobs, int dropSlot = 0, int dropKind = 0,
                             int dropValue = 0, int dropRank = 0) {
        SAreaInfo info;
        info.clear();
        info.SAreaIndex = kStage;
        info.waveCount = 1;
        info.monsterCount[0] = static_cast<std::int16_t>(mobs.size());
        SAreaInfo::Wave& w = info.waves[0];
        w.MapCCBIIndex = 1;
        w.IdxPosIdx = 1;
        for (std::size_t i = 0; i < mobs.size(); ++i) {
            SAreaInfo::Monster& m = w.monsters[i];
            m.Index = static_cast<std::int16_t>(i + 1);
            m.mobIdx = static_cast<std::int16_t>(mobs[i].mobIdx);
            m.MonAttr = static_cast<std::int16_t>(mobs[i].attr);
            m.AttackTurn = static_cast<std::int16_t>(mobs[i].attackTurn);
            m.WaitTurn = static_cast<std::int16_t>(mobs[i].waitTurn);
            m.HP = mobs[i].hp;
            m.Attack = mobs[i].attack;
            m.Defense = mobs[i].defense;
            m.RewardGold = mobs[i].gold;
        }
        w.DropInfo_Monster_idx = static_cast<std::int16_t>(dropSlot);
        w.DropInfo_drop_type = static_cast<std::int16_t>(dropKind);
        w.DropInfo_drop_value = static_cast<std::int16_t>(dropValue);
        info.dropRank[0] = static_cast<std::int16_t>(dropRank);
        return info;
    }

    // A stage of the stand-in game server's fixtures, as its answer fills the record.
    static SAreaInfo fixtureStage(const std::string& id) {
        SAreaInfo info;
        info.clear();
        EXPECT_TRUE(FixtureBattle::stage(ORV_SOURCE_DIR "/tools/gameserver/fixtures/stages.json", id, info))
            << "no fixture stage " << id;
        return info;
    }

    // Puts the record into the stage manager the way a resumed stage arrives.
    void loadStage(SAreaInfo info) {
        info.setReceiptTime(1798333200);
        ASSERT_TRUE(saveSAreaInfoToFile(info.SAreaIndex, info));
        ASSERT_TRUE(kvStageInfoFromNetwork::Instance()->loadSAreaInfo("", "", info.SAreaIndex));
    }

    // A plain wave node at x, as the wave set-up makes one per slot.
    eng::Node* waveNode(float x, float y = 500) {
        eng::Node* node = eng::Node::create();
        node->setAnchorPoint(eng::Point(0, 0));
        node->setPosition(x, y);
        battle->addChild(node);
        return node;
    }

    // Every slot of wave w with its monster row, side by side, with the markers, gold effects and
    // damage effect the wave set-up adds.
    std::vector<MonsterInfomation*> addWave(int w = 0, bool boss = false) {
        std::vector<MonsterInfomation*> out;
        kvStageInfoFromNetwork* info = kvStageInfoFromNetwork::Instance();
        for (int s = 0; s < SAreaInfo::kMaxMonsters; ++s) {
            const int m = info->getSAreaMonsterInfo(w, s, "mobIdx");
            if (m <= 0)
                continue;
            MonsterInfomation* monster = kvMonsterMgr::sharedInstance()->addMonster(
                waveNode(120.0f + 200.0f * static_cast<float>(s)), w, s, m, 1.0f, boss);
            if (monster) {
                monster->getMonsterLayer()->initFX(monster->getAimCenter());
                battle->loadDamageEffect(monster, m);
            }
            out.push_back(monster);
        }
        return out;
    }

    static float sequenceLength(kvCCBLayer* layer, const char* name) {
        return layer && layer->getAnimationManager() ? layer->getAnimationManager()->getSequenceDuration(name)
                                                     : 0.0f;
    }

    GameDataSandbox sandbox;
    AppHarness h;
    eng::Scene* scene = nullptr;
    kvBattleLayer* battle = nullptr;
    eng::Node* skillActive = nullptr;
    eng::Node* damageEffects = nullptr;
};
