// The party's HP pool on the battle layer: a monster's hit through the leader cuts, the party's
// damage cuts, will of life and the counter-attack; the heals and their caps; and the current
// wave's record of the rest HP, combo and chain.
#include "skills/SkillFixture.h"

#include "battle/BoardRandom.h"
#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvStageInfo.h"
#include "data/kvCharStatus.h"
#include "data/kvUserStatus.h"
#include "framework/PopNumber.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/LEADER_SKILL_ATTRIBUTE.h"

#include "eng/node/ProgressBar.h"

#include <functional>
#include <vector>

namespace {

// Hits, heals and counter-attacks are played on a party pool of 1000 HP, and the layer's HP, the
// wave's record and the gauge's numbers and bar are checked to agree. BattleDamage builds the
// party, fixes the random roll and opens the first wave's record; the table tests then reset what
// a row depends on before playing it. BattleDamageWithHelper runs the same set-up with a sixth
// card. Bar movement and counter-attacks take time, so they are checked only after h.advance.
constexpr int kCounterSkill = 901; // a counter-attack of the whole damage on any monster
// Only skill 901 is inserted by this file; 8 and 2 have to be in the data the fixture loads.
constexpr int kRedBlueCut = 8;     // 30% off red (1) and blue (5) hits
// With five cards healing 10 each this gives 25. The skill also carries an additional attack,
// which the helper test relies on.
constexpr int kPartyHeal = 2;      // heals half the party's heal

class BattleDamage : public SkillFixture {
protected:
    // The order matters: the base fixture comes first, the skill row and the helper are in place
    // before buildParty, and the record is fetched only after AddStageInfo.
    void SetUp() override {
        SkillFixture::SetUp();
        sql("INSERT INTO Skill_Leader_DataTable (idx, Name, SkillDesc, Skill_Type_1, target_1, attribute_1, "
            "cardtype_1) VALUES (901, 'Thorns', 'Strikes back.', 'counteratt50_x1.0', 'mon', 'All', '');");
        // The flag is read here, so it must be set before SetUp. The helper becomes the sixth
        // card, slot 5.
        if (withHelper) {
            party.hasHelper = true;
            party.friendly = true;
            party.helperCard.cardIndex = 1;
            party.helperCard.uniqueId = "7";
            party.helperCard.attack = 100;
            party.helperCard.hp = 100;
            party.helperCard.heal = 10;
        }
        buildParty();
        // Starts without any leader skill, the helper's included, so that only the skill a test
        // sets can change its numbers.
        for (int slot = 0; slot < (withHelper ? 6 : 5); ++slot)
            card(slot)->setLeaderSkillIndex(0);
        // The roll of every counter-attack hits.
        BoardRandom::shared().setLineDraws([] { return 0L; });
        // A maximum of 1000 makes 10 HP one percent of the bar, which the expected bar values
        // count on.
        battle->setPartyMaxHp(1000);
        battle->setPartyHp(1000);
        battle->AddStageInfo();
        record = battle->getStageRecord();
        ASSERT_NE(record, nullptr);
    }
    // The random source and the recovery manager are shared objects that outlive the test, so the
    // fixed roll and the saved data are taken back before the base fixture is torn down.
    void TearDown() override {
        BoardRandom::shared().setLineDraws(nullptr);
        kvBattleRecoverMgr::sharedInstance()->ClearData();
        SkillFixture::TearDown();
    }
    // The rate is the part of the damage that stays: 0.3 turns 3 into 0.9, cut down to 0. The mask
    // has a bit per attribute, 1 << 1 for red; the rows with 64 cut red hits too.
    static BUFF_REDUCE_DAMAGE* cut(float rate, int mask, int turns = 2) {
        auto* buff = new BUFF_REDUCE_DAMAGE();
        buff->setRate(rate);
        buff->setAttributeMask(mask);
        buff->setTurns(turns);
        return buff;
    }
    float hpBar() const { return gauge->getHpGauge1()->getBar()->getPercentage(); }
    // The tests tell tutorial from normal play by the area order alone, 0 against 2. The value
    // goes to the shared current character, so a test that depends on it sets it for each row.
    static void setTutorial(bool inTutorial) {
        SCENARIO_AREA_INFO progress;
        progress.areaOrder = inTutorial ? 0 : 2;
        progress.sareaOrder = 1;
        kvUserStatus::Instance()->GetCurrentChar()->setScenarioAreaInfo(progress);
    }

    // The first wave's record, which the layer made. It keeps pointing there after a later
    // AddStageInfo.
    RECOVER_BATTLE::kvStageInfo* record = nullptr;
    bool withHelper = false;
};

// The flag is set in the constructor because the test framework runs that before SetUp, where the
// party is built.
class BattleDamageWithHelper : public BattleDamage {
protected:
    BattleDamageWithHelper() { withHelper = true; }
};

TEST_F(BattleDamage, AMonsterHitThroughCutsWillOfLifeAndCounterAttack) {
    // The fields follow the order of cut's parameters.
    struct Buff {
        float rate;
        int mask, turns;
    };
    struct Case {
        const char* name;
        unsigned long hp;
        unsigned attack;
        int attr;
        // 0 stands for no leader skill.
        int leader;
        // Added in this order and applied after the leader's cut: 300 x 0.7 = 210, then x 0.5 =
        // 105, which leaves 895 of 1000.
        std::vector<Buff> buffs;
        // A share of the maximum HP that the party must have before the hit: at 0.5 of 1000, a
        // party at 500 keeps 1 HP and one at 499 falls.
        float willOfLife; // 1.0: none
        bool tutorial;
        // The damage shown is the HP really lost, not the attack, so the two add up to hp in each
        // row: an attack of 900 on 400 HP shows 400.
        unsigned long hpAfter, shown;
        // With the counter skill this equals the damage shown as long as the party survives, 499
        // when will of life saves it; a party that falls does not strike back.
        unsigned long counter; // the monster's HP lost to the counter-attack
    } cases[] = {
        {"a hit below the HP", 1000, 300, 1, 0, {}, 1.0f, false, 700, 300, 0},
        {"the leader's cut of a red hit", 1000, 300, 1, kRedBlueCut, {}, 1.0f, false, 790, 210, 0},
        {"the leader's cut leaves a green hit", 1000, 300, 3, kRedBlueCut, {}, 1.0f, false, 700, 300, 0},
        {"the party's cut after the leader's",
         1000,
         300,
         1,
         kRedBlueCut,
         {{0.5f, 64, 2}},
         1.0f,
         false,
         895,
         105,
         0},
        // 7 x 0.5 = 3 (cut down), x 0.3 = 0; the other order would give 1.
        {"two cuts in the order they came",
         1000,
         7,
         1,
         0,
         {{0.5f, 64, 2}, {0.3f, 64, 2}},
         1.0f,
         false,
         1000,
         0,
         0},
        {"a cut without turns left", 1000, 300, 1, 0, {{0.5f, 64, 0}}, 1.0f, false, 700, 300, 0},
        {"a cut on its last turn", 1000, 300, 1, 0, {{0.5f, 64, 1}}, 1.0f, false, 850, 150, 0},
        {"an attack of 1", 1000, 1, 1, 0, {}, 1.0f, false, 999, 1, 0},
        {"a cut of another attribute", 1000, 300, 1, 0, {{0.5f, 1 << 3, 2}}, 1.0f, false, 700, 300, 0},
        {"a red-only cut of a red hit", 1000, 300, 1, 0, {{0.5f, 1 << 1, 2}}, 1.0f, false, 850, 150, 0},
        {"the counter-attack of a hit below the HP",
         1000,
         300,
         1,
         kCounterSkill,
         {},
         1.0f,
         false,
         700,
         300,
         300},
        {"a hit equal to the HP at half: will of life keeps 1",
         500,
         500,
         1,
         kCounterSkill,
         {},
         0.5f,
         false,
         1,
         499,
         499},
        {"a hit equal to the HP below half falls", 499, 499, 1, kCounterSkill, {}, 0.5f, false, 0, 499, 0},
        {"a lethal hit takes no more than the HP", 400, 900, 1, kCounterSkill, {}, 1.0f, false, 0, 400, 0},
        {"the tutorial keeps the last point", 300, 900, 1, 0, {}, 1.0f, true, 1, 299, 0},
        {"the tutorial takes a hit below the HP whole", 300, 100, 1, 0, {}, 1.0f, true, 200, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Monsters and buffs of the row before would add to this one, so both are cleared first.
        kvMonsterMgr::sharedInstance()->clearMonster();
        battle->RemoveAllBuffSkillData();
        // 5000 HP is far above the largest counter-attack of 499, so the monster survives and its
        // loss can be read exactly.
        auto mobs = wave({{.attr = c.attr, .hp = 5000, .attack = c.attack}});
        ASSERT_EQ(mobs.size(), 1u);
        card(0)->setLeaderSkillIndex(c.leader);
        for (const Buff& b : c.buffs)
            battle->AddBuffSkillData(cut(b.rate, b.mask, b.turns));
        // Written straight into the leader attributes, so will of life can be combined with
        // whichever leader skill the row names.
        battle->getLeaderAttributes()->hpRatio = c.willOfLife;
        setTutorial(c.tutorial);
        battle->setPartyHp(c.hp);
        // A value no row expects, so the check below passes only if the hit itself wrote the rest
        // HP.
        record->SetRestHp(-1);

        battle->ApplyDamage(mobs[0]);
        // HP, record and shown numbers are checked before any time passes: they change within the
        // call, unlike the bar and the counter-attack.
        EXPECT_EQ(battle->getPartyHp(), c.hpAfter);
        EXPECT_EQ(record->GetRestHp(), static_cast<long>(c.hpAfter)) << "the wave record's rest HP";
        EXPECT_EQ(gauge->damageNumber()->getValue(), c.shown) << "the damage shown";
        EXPECT_EQ(gauge->GetCurrentHp(), c.hpAfter) << "the HP shown";
        // Gives the bar and the delayed counter-attack time to finish.
        h.advance(1.0);
        EXPECT_NEAR(hpBar(), static_cast<float>(c.hpAfter) / 10.0f, 0.01f) << "the HP bar";
        EXPECT_EQ(mobs[0]->getCurrentHp(), 5000u - c.counter) << "the counter-attack";
    }
}

// The bar runs from where it stands (full shows as 99) to the new HP in 0.1 s.
TEST_F(BattleDamage, TheHpBarRunsFromWhereItStands) {
    auto mobs = wave({{.attr = 1, .hp = 5000, .attack = 300}});
    h.advance(0.5);
    ASSERT_NEAR(hpBar(), 100.0f, 0.01f);
    battle->ApplyDamage(mobs[0]);
    // Half of the 0.1 s run: 99 - 29 / 2 = 84.5. The wide tolerance leaves room for the frame the
    // bar happens to be on.
    h.advance(0.05);
    EXPECT_NEAR(hpBar(), 84.5f, 3.0f) << "half way from 99 to 70";
    // Now 0.15 s after the hit, past the end of the run, so the bar must stand at 70 exactly.
    h.advance(0.1);
    EXPECT_NEAR(hpBar(), 70.0f, 0.01f);
}

TEST_F(BattleDamage, HealsNeverPassTheMaximumAndShowWhatTheyGive) {
    // The expected heals rest on this: five cards of 10 give 50 at the stage end and 25 for the
    // leader's half.
    for (int slot = 0; slot < 5; ++slot)
        ASSERT_EQ(card(slot)->GetTotalHealValue(), 10) << "the fixture party heals 10 a card";
    // Two heals over time: 59 and 1.
    for (int amount : {59, 1}) {
        // Both amounts have to count: 59 + 1 takes 500 to 560, while a single buff would give 559
        // or 501.
        auto* mend = new BUFF_HEAL();
        mend->setAmount(amount);
        mend->setTurns(2);
        battle->AddBuffSkillData(mend);
    }
    // Neither a damage cut nor a heal without turns left heals.
    battle->AddBuffSkillData(cut(0.5f, 64));
    // Large enough to fill the pool from any row's start, so a heal from a spent buff could not go
    // unnoticed.
    auto* spent = new BUFF_HEAL();
    spent->setAmount(1000);
    spent->setTurns(0);
    battle->AddBuffSkillData(spent);
    struct Case {
        const char* name;
        // StageEndAutoHeal's rows call it for its effect and answer a fixed 0 through the comma
        // operator, so one table can hold the three kinds of heal.
        std::function<float(kvBattleLayer*)> heal; // its answer
        unsigned long hp;
        // The same for a kind of heal whether or not HP was gained: 0.5 for the buffs and 1.0 for
        // the leader, even at the maximum.
        float answer;
        // The heal shown is what was really gained: 980 + 50 stops at 1000 and shows 20, not 50.
        unsigned long hpAfter, shown;
        // Cut down, not rounded: 925 of 1000 is 92.5 percent and the bar stands at 92.
        float bar; // whole percent
    } cases[] = {
        // The stage-end heal: the party's total heal, 5 x 10.
        {"stage end", [](kvBattleLayer* b) { return (b->StageEndAutoHeal(), 0.0f); }, 500, 0.0f, 550, 50, 55},
        {"stage end near the maximum", [](kvBattleLayer* b) { return (b->StageEndAutoHeal(), 0.0f); }, 980,
         0.0f, 1000, 20, 100},
        {"stage end at the maximum", [](kvBattleLayer* b) { return (b->StageEndAutoHeal(), 0.0f); }, 1000,
         0.0f, 1000, 0, 100},
        {"heal-over-time buff", [](kvBattleLayer* b) { return b->ApplyBuff(0.0f); }, 500, 0.5f, 560, 60, 56},
        {"heal-over-time buff near the maximum", [](kvBattleLayer* b) { return b->ApplyBuff(0.0f); }, 990,
         0.5f, 1000, 10, 100},
        {"heal-over-time buff at the maximum", [](kvBattleLayer* b) { return b->ApplyBuff(0.0f); }, 1000,
         0.5f, 1000, 0, 100},
        // The leader's heal: half the party's 50.
        {"leader heal",
         [this](kvBattleLayer* b) {
             // Set inside the row's own call, after the loop has cleared the leader skill, so only
             // the leader rows heal through it.
             card(0)->setLeaderSkillIndex(kPartyHeal);
             return b->ApplyCardHeal();
         },
         900, 1.0f, 925, 25, 92},
        {"leader heal near the maximum",
         [this](kvBattleLayer* b) {
             card(0)->setLeaderSkillIndex(kPartyHeal);
             return b->ApplyCardHeal();
         },
         990, 1.0f, 1000, 10, 100},
        {"leader heal at the maximum",
         [this](kvBattleLayer* b) {
             card(0)->setLeaderSkillIndex(kPartyHeal);
             return b->ApplyCardHeal();
         },
         1000, 1.0f, 1000, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card(0)->setLeaderSkillIndex(0);
        battle->setPartyHp(c.hp);
        record->SetRestHp(-1);
        // The stage's healed total keeps growing over the rows, so the difference is compared.
        const int healedBefore = battle->getStageHealed();
        EXPECT_FLOAT_EQ(c.heal(battle), c.answer);
        // Lets the bar arrive before its percentage is read.
        h.advance(0.5);
        EXPECT_EQ(battle->getPartyHp(), c.hpAfter);
        EXPECT_EQ(battle->getStageHealed() - healedBefore, static_cast<int>(c.hpAfter - c.hp));
        EXPECT_EQ(record->GetRestHp(), static_cast<long>(c.hpAfter));
        EXPECT_EQ(gauge->healNumber()->getValue(), c.shown) << "the heal shown";
        EXPECT_EQ(gauge->GetCurrentHp(), c.hpAfter) << "the HP shown";
        EXPECT_NEAR(hpBar(), c.bar, 0.01f) << "the HP bar";
    }
    // Switched off, the stage end heals nothing.
    sql("UPDATE CONFIG SET value = '0' WHERE name = 'STAGE_COMPLETE_COMPEN_HEAL';");
    // Well below the maximum, so a heal that still happened would show as 550.
    battle->setPartyHp(500);
    battle->StageEndAutoHeal();
    EXPECT_EQ(battle->getPartyHp(), 500u);
}

// The leader-skill turn's times: the helper's additional attack waits 0.5 s after the leader's when
// that fired; the helper's counter-attack 0.4 s after the leader's when that fired.
TEST_F(BattleDamageWithHelper, TheHelperActsAfterTheLeaderOnlyWhenTheLeadersSkillFired) {
    ASSERT_EQ(mgr()->getCards().size(), 6u);
    auto mobs = wave({{.attr = 1, .hp = 5000, .attack = 300}});
    // 0.2 is the answer when nothing fires. The leader's attack adds the 0.5 s wait for the
    // helper, which makes the 0.7 below.
    EXPECT_FLOAT_EQ(battle->ApplyAdditionalAttack(0.0f), 0.2f) << "no additional attack";
    card(0)->setLeaderSkillIndex(kRedBlueCut);
    EXPECT_FLOAT_EQ(battle->ApplyAdditionalAttack(0.0f), 0.2f) << "a leader skill without one";
    card(0)->setLeaderSkillIndex(kPartyHeal);
    EXPECT_FLOAT_EQ(battle->ApplyAdditionalAttack(0.0f), 0.7f) << "the leader's fired";
    // The answer alone would not prove an attack, so the monster must have lost HP as well.
    EXPECT_LT(mobs[0]->getCurrentHp(), 5000u);
    // Lets the additional attack finish, so that its damage does not fall into the counter-attack
    // measurements.
    h.advance(1.0);

    const struct {
        const char* name;
        int leader;
        // A counter-attack returns the whole 100, so 200 means that both the leader and the helper
        // have struck.
        unsigned long atHalf, atOne; // HP lost 0.55 s and 1 s after the hit
    } cases[] = {
        {"the helper's alone strikes after the damage effect", kRedBlueCut, 100, 100},
        {"the helper's waits 0.4 s after the leader's", kCounterSkill, 100, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        card(0)->setLeaderSkillIndex(c.leader);
        card(5)->setLeaderSkillIndex(kCounterSkill);
        // Both rows strike the same monster, so the loss is counted from its HP at the row's
        // start.
        const unsigned long before = mobs[0]->getCurrentHp();
        // Called directly with a damage of 100, so no party HP or damage cut comes into it.
        battle->ApplyCounterAttack(100, mobs[0]);
        // Late enough for the first counter-attack and too early for one that waits 0.4 s longer;
        // at 1 s both have landed.
        h.advance(0.55);
        EXPECT_EQ(before - mobs[0]->getCurrentHp(), c.atHalf);
        h.advance(0.45);
        EXPECT_EQ(before - mobs[0]->getCurrentHp(), c.atOne);
    }
}

// The combo and chain counters raise the current wave's record only; the next wave's record starts
// at -1.
TEST_F(BattleDamage, EachWaveRecordKeepsItsOwnHighestComboAndChain) {
    // -1 means nothing recorded yet, so even a count of 0 would be above it.
    EXPECT_EQ(record->GetMaxCombo(), -1);
    EXPECT_EQ(record->GetMaxChain(), -1);
    EXPECT_EQ(record->GetChainAttribute(), -1);
    battle->ShowComboCount(3, eng::Point(100, 100));
    battle->ShowComboCount(2, eng::Point(100, 100));
    // The attribute comes first, then the count. Chain 2 with attribute 4 is kept against the
    // equal 2 that follows and the lower 1 of attribute 5.
    battle->ShowChainCount(4, 2, eng::Point(100, 100));
    battle->ShowChainCount(1, 2, eng::Point(100, 100)); // not above: the attribute stays
    battle->ShowChainCount(5, 1, eng::Point(100, 100));
    EXPECT_EQ(record->GetMaxCombo(), 3);
    EXPECT_EQ(record->GetMaxChain(), 2);
    EXPECT_EQ(record->GetChainAttribute(), 4);

    // The next wave: the battle manager counts the wave fought from 1. Its record starts from the
    // party HP, gold, runes, cards and board of the moment.
    battle->setPartyHp(640);
    // Gold, runes, HP and the card's turns are moved first, so the new record can match only by
    // copying the present state.
    battle->applyGoldValue(30);
    battle->applyLuaValue(2);
    card(0)->setActiveSkillCount(4);
    // The manager has to move on before AddStageInfo, which then opens a record for the new wave;
    // the old one stays as it was.
    kvBattleMgr::sharedInstance()->nextStage();
    battle->AddStageInfo();
    RECOVER_BATTLE::kvStageInfo* second = battle->getStageRecord();
    ASSERT_NE(second, record);
    EXPECT_EQ(second->getNumber(), 1);
    EXPECT_EQ(second->GetRestHp(), 640);
    EXPECT_EQ(second->gold.get(), 30);
    EXPECT_EQ(second->runes.get(), 2);
    EXPECT_EQ(second->GetCardIndex(0), 1) << "the fixture cards' static index";
    EXPECT_EQ(second->GetCardActiveSkillTurn(0), 4);
    // The board is compared cell by cell with the rules' present kinds, and the index is printed
    // on a mismatch.
    const auto kinds = game->rules().kinds();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ((*second->GetBlockState())[i].get(), kinds[i]) << i;
    // A skill turn's save takes the cards' turns.
    card(0)->setActiveSkillCount(3);
    // The record held 4 from its creation; the save replaces it with the card's present 3.
    battle->SaveStageInfo(false);
    EXPECT_EQ(second->GetCardActiveSkillTurn(0), 3);
    EXPECT_EQ(second->GetMaxCombo(), -1);
    // A combo of 1 counts here although the first wave reached 3, because the comparison is with
    // this record's own -1.
    battle->ShowComboCount(1, eng::Point(100, 100));
    EXPECT_EQ(second->GetMaxCombo(), 1);
    EXPECT_EQ(second->GetMaxChain(), -1);
    EXPECT_EQ(record->GetMaxCombo(), 3);
    // A skill turn's save leaves them.
    battle->SaveStageInfo(false);
    // The save writes the cards' turns but must not reset the highest combo and chain.
    EXPECT_EQ(second->GetMaxCombo(), 1);
    EXPECT_EQ(second->GetMaxChain(), -1);
}

} // namespace
