// Every active-skill keyword on one set of working values: what it changes, what it leaves alone and
// the effect kinds it sets; then the damage a slot deals when applied to a monster.
#include "SkillFixture.h"

#include "battle/kvBattleRecoverMgr.h"
#include "battle/kvSkillDebuffIconLayer.h"
#include "battle/kvStageInfo.h"
#include "eng/layout/AnimationManager.h"
#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"
#include "units/SKILL_UNIT_TYPE.h"
#include "units/kvActiveSkillLayer.h"
#include "units/kvActiveSkillMgr.h"
#include "units/kvMonsterGaugeLayer.h"
#include "units/kvMonsterLayer.h"

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Everything a keyword may change, as numbers (floats widened as they are).
enum Field {
    Value,
    PartyHp,
    Defense,
    Turn,
    Duration,
    ReduceRate,
    ExplRate,
    PuzzleBonus,
    HealOT,
    BlockTarget,
    BlockShare,
    Attribute,
    AttrMask,
    IgnoreAttr,
    IgnoreDef,
    CardTypes,
    kFields
};
using State = std::array<double, kFields>;
const char* const kFieldNames[kFields] = {"value",     "party HP",     "defense",     "turn",
                                          "duration",  "reduce rate",  "expl rate",   "puzzle bonus",
                                          "heal OT",   "block target", "block share", "attribute",
                                          "attr mask", "ignore attr",  "ignore def",  "card types"};

State stateOf(const kvActiveSkillLayer* l) {
    const auto& v = l->values();
    const auto& m = l->modifier(0);
    return {static_cast<double>(v.value),
            static_cast<double>(v.partyHp),
            static_cast<double>(v.monsterDefense),
            static_cast<double>(v.monsterTurn.get()),
            static_cast<double>(l->getDuration()),
            static_cast<double>(l->getDamageReduceRate()),
            static_cast<double>(l->getExplosionTimeRate()),
            static_cast<double>(l->getPuzzleTimeBonus()),
            static_cast<double>(l->getHealOverTime()),
            static_cast<double>(l->getBlockChangeTarget()),
            static_cast<double>(l->getBlockChangeShare()),
            static_cast<double>(m.attribute),
            static_cast<double>(m.attributeMask),
            static_cast<double>(m.ignoreAttribute),
            static_cast<double>(m.ignoreDefense),
            static_cast<double>(m.cardTypeMask)};
}

class KeywordTable : public SkillFixture {
protected:
    // The caster: red, total attack 1200, heal 10; the party's heal 50 (five cards of 10); party HP
    // 4000 of 10000. The monster: silver, 8000 of 10000 HP, defense 600, attacks in 2 turns.
    void SetUp() override {
        SkillFixture::SetUp();
        buildParty();
        card(0)->setAttack(1200);
        battle->setPartyMaxHp(10000);
        battle->setPartyHp(4000);
        mobs = wave({{.attr = 2, .attackTurn = 2, .hp = 10000, .defense = 600}});
        ASSERT_EQ(mobs.size(), 1u);
        mobs[0]->getGaugeLayer()->getoutDamage(2000);
        ASSERT_EQ(mobs[0]->getCurrentHp(), 8000u);
        ASSERT_EQ(mobs[0]->getTurn(), 2);
    }
    // A slot 0 carrying the keywords, its values filled from the caster and the monster.
    kvActiveSkillLayer* filled(std::initializer_list<const char*> keywords) {
        kvActiveSkillLayer* layer = kvActiveSkillLayer::create();
        layer->setOwner(card(0));
        layer->setDuration(9);
        for (const char* k : keywords)
            layer->addPropertyFunction(0, layer, card(0)->getActiveSkillMgr()->propertyTable().at(k));
        layer->setMonsterProperty(0, mobs[0]);
        return layer;
    }
    std::vector<MonsterInfomation*> mobs;
};

constexpr unsigned kDamage = SKILL_UNIT_DAMAGE, kHeal = SKILL_UNIT_HEAL, kAttr = SKILL_UNIT_ATTRIBUTE,
                   kByCount = SKILL_UNIT_BY_BLOCK_COUNT;

struct Row {
    const char* keyword;
    unsigned flags;
    std::vector<std::pair<Field, double>> changes; // every other field keeps its filled value
    unsigned partyHp = 4000;
};

// Worked from the working values above: attack 1200, heal 10, party heal 50, HP 4000 of 10000,
// monster HP 8000, defense 600, turn 2; duration 9; idle rates 1.0 (damage cut), 0 (explosion),
// block change to 0 (random) of a share of 1.0.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        // damage as a multiple of the caster's attack
        {"damage_x1", kDamage, {}},
        {"damage_x2", kDamage, {{Value, 2400}}},
        {"damage_x3", kDamage, {{Value, 3600}}},
        {"damage_x5", kDamage, {{Value, 6000}}},
        {"damage_x8", kDamage, {{Value, 9600}}},
        {"damage_x10", kDamage, {{Value, 12000}}},
        {"damage_x15", kDamage, {{Value, 18000}}},
        {"damage_x20", kDamage, {{Value, 24000}}},
        {"damage_x30", kDamage, {{Value, 36000}}},
        {"damage_x40", kDamage, {{Value, 48000}}},
        {"damage_x50", kDamage, {{Value, 60000}}},
        // fixed damage
        {"damage_300", kDamage, {{Value, 300}}},
        {"damage_1000", kDamage, {{Value, 1000}}},
        {"damage_3000", kDamage, {{Value, 3000}}},
        {"damage_5000", kDamage, {{Value, 5000}}},
        {"damage_10000", kDamage, {{Value, 10000}}},
        {"damage_20000", kDamage, {{Value, 20000}}},
        {"damage_25000", kDamage, {{Value, 25000}}},
        {"damage_30000", kDamage, {{Value, 30000}}},
        {"damage_35000", kDamage, {{Value, 35000}}},
        // a share of the monster's current HP (8000), not of its maximum
        {"damage_byMonHP_15", kDamage, {{Value, 1200}}},
        {"damage_byMonHP_20", kDamage, {{Value, 1600}}},
        {"damage_byMonHP_25", kDamage, {{Value, 2000}}},
        {"damage_byMonHP_30", kDamage, {{Value, 2400}}},
        // by the party's HP ratio, with the band edges: a ratio exactly at an edge is in the lower band
        {"damage_byHPRatioT1", kDamage, {{Value, 10000}}},          // 0.4
        {"damage_byHPRatioT1", kDamage, {{Value, 5000}}, 10000},    // 1.0
        {"damage_byHPRatioT1", kDamage, {{Value, 5000}}, 5001},     // 0.5001
        {"damage_byHPRatioT1", kDamage, {{Value, 10000}}, 5000},    // 0.5
        {"damage_byHPRatioT1", kDamage, {{Value, 10000}}, 1001},    // 0.1001
        {"damage_byHPRatioT1", kDamage, {{Value, 20000}}, 1000},    // 0.1
        {"damage_byHPRatioT1", kDamage, {{Value, 20000}}, 101},     // 0.0101
        {"damage_byHPRatioT1", kDamage, {{Value, 100000}}, 100},    // 0.01
        {"damage_byHPRatioT1", kDamage, {{Value, 100000}}, 0},      // 0
        {"damage_byHPRatioT1", kDamage, {{PartyHp, 10001}}, 10001}, // above 1.0: the value stays
        // fixed heals, capped at the maximum
        {"heal_300", kHeal, {{PartyHp, 4300}}},
        {"heal_500", kHeal, {{PartyHp, 4500}}},
        {"heal_2000", kHeal, {{PartyHp, 6000}}},
        {"heal_2000", kHeal, {{PartyHp, 10000}}, 9000},
        // the caster's heal 10 times N
        {"heal_byCard_x5", kHeal, {{PartyHp, 4050}}},
        {"heal_byCard_x8", kHeal, {{PartyHp, 4080}}},
        {"heal_byCard_x10", kHeal, {{PartyHp, 4100}}},
        {"heal_byCard_x12", kHeal, {{PartyHp, 4120}}},
        {"heal_byCard_x15", kHeal, {{PartyHp, 4150}}},
        {"heal_byCard_x15", kHeal, {{PartyHp, 10000}}, 9900},
        // the caster's attack 1200 times N
        {"heal_byCardAtt_x1", kHeal, {{PartyHp, 5200}}},
        {"heal_byCardAtt_x2", kHeal, {{PartyHp, 6400}}},
        {"heal_byCardAtt_x3", kHeal, {{PartyHp, 7600}}},
        {"heal_byCardAtt_x4", kHeal, {{PartyHp, 8800}}},
        {"heal_byCardAtt_x4", kHeal, {{PartyHp, 10000}}, 6000},
        // the party's heal 50 times N
        {"heal_byParty_x1", kHeal, {{PartyHp, 4050}}},
        {"heal_byParty_x2", kHeal, {{PartyHp, 4100}}},
        {"heal_byParty_x4", kHeal, {{PartyHp, 4200}}},
        {"heal_byParty_x4", kHeal, {{PartyHp, 10000}}, 9801},
        // to the maximum, or HP plus a share of the maximum, capped
        {"heal_byRatio_100", kHeal, {{PartyHp, 10000}}},
        {"heal_byRatio_50", kHeal, {{PartyHp, 9000}}},
        {"heal_byRatio_50", kHeal, {{PartyHp, 10000}}, 6000},
        {"heal_byRatio_33", kHeal, {{PartyHp, 7300}}},
        {"heal_byRatio_25", kHeal, {{PartyHp, 6500}}},
        // attribute letters: the slot's attribute and its bit
        {"R", kAttr, {{Attribute, 1}, {AttrMask, 2}}},
        {"S", kAttr, {{Attribute, 2}, {AttrMask, 4}}},
        {"G", kAttr, {{Attribute, 3}, {AttrMask, 8}}},
        {"P", kAttr, {{Attribute, 4}, {AttrMask, 16}}},
        {"B", kAttr, {{Attribute, 5}, {AttrMask, 32}}},
        {"card", kAttr, {{Attribute, 1}, {AttrMask, 2}}},
        {"ignore", kAttr, {{IgnoreAttr, 1}}},
        {"no_defense", kAttr, {{IgnoreDef, 1}}},
        // card types: bit N
        {"CardTypeValue1", kAttr, {{CardTypes, 2}}},
        {"CardTypeValue2", kAttr, {{CardTypes, 4}}},
        {"CardTypeValue3", kAttr, {{CardTypes, 8}}},
        {"CardTypeValue4", kAttr, {{CardTypes, 16}}},
        {"CardTypeValue5", kAttr, {{CardTypes, 32}}},
        {"CardTypeValue6", kAttr, {{CardTypes, 64}}},
        // the keyword names the share of the defense 600 removed
        {"DefenseReduce_x0.5", SKILL_UNIT_REDUCE_DEFENSE, {{Defense, 300}}},
        {"DefenseReduce_x0.75", SKILL_UNIT_REDUCE_DEFENSE, {{Defense, 150}}},
        {"DefenseReduce_x1", SKILL_UNIT_REDUCE_DEFENSE, {{Defense, 0}}},
        // the damage left: 0.9 removed is 1 - 0.9 in single precision, not 0.1f
        {"dmgreduceA_x0.5", SKILL_UNIT_REDUCE_DAMAGE, {{ReduceRate, 0.5}}},
        {"dmgreduceA_x0.75", SKILL_UNIT_REDUCE_DAMAGE, {{ReduceRate, 0.25}}},
        {"dmgreduceA_x0.9", SKILL_UNIT_REDUCE_DAMAGE, {{ReduceRate, static_cast<double>(0.100000024f)}}},
        {"dmgreduceA_x1", SKILL_UNIT_REDUCE_DAMAGE, {{ReduceRate, 0}}},
        // damage over time: the caster's attack times N
        {"DOT_byCardAtt_x1", SKILL_UNIT_DOT, {}},
        {"DOT_byCardAtt_x2", SKILL_UNIT_DOT, {{Value, 2400}}},
        {"DOT_byCardAtt_x3", SKILL_UNIT_DOT, {{Value, 3600}}},
        {"DOT_byCardAtt_x5", SKILL_UNIT_DOT, {{Value, 6000}}},
        // turn 2 + N; the debuff lasts as long as the new counter
        {"TurnDelay_1", SKILL_UNIT_TURN_DELAY, {{Turn, 3}, {Duration, 3}}},
        {"TurnDelay_2", SKILL_UNIT_TURN_DELAY, {{Turn, 4}, {Duration, 4}}},
        {"TurnDelay_3", SKILL_UNIT_TURN_DELAY, {{Turn, 5}, {Duration, 5}}},
        {"TurnDelay_5", SKILL_UNIT_TURN_DELAY, {{Turn, 7}, {Duration, 7}}},
        {"ExplTimeReduceA_x0.25", SKILL_UNIT_REDUCE_EXPL_TIME, {{ExplRate, 0.25}}},
        {"ExplTimeReduceA_x0.5", SKILL_UNIT_REDUCE_EXPL_TIME, {{ExplRate, 0.5}}},
        {"ExplTimeReduceA_x0.75", SKILL_UNIT_REDUCE_EXPL_TIME, {{ExplRate, 0.75}}},
        {"TTbonusA_+1", SKILL_UNIT_INCREASE_PUZZLE_TIME, {{PuzzleBonus, 1}}},
        {"TTbonusA_+2", SKILL_UNIT_INCREASE_PUZZLE_TIME, {{PuzzleBonus, 2}}},
        {"TTbonusA_+3", SKILL_UNIT_INCREASE_PUZZLE_TIME, {{PuzzleBonus, 3}}},
        // heal over time: the caster's heal 10 or the party's 50 times N
        {"HealOT_byCard_x1", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 10}}},
        {"HealOT_byCard_x2", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 20}}},
        {"HealOT_byCard_x3", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 30}}},
        {"HealOT_byCard_x4", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 40}}},
        {"HealOT_byCard_x5", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 50}}},
        {"HealOT_byParty_x1", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 50}}},
        {"HealOT_byParty_x2", SKILL_UNIT_HEAL_OVER_TIME, {{HealOT, 100}}},
        // the monster's turn counter set to N
        {"MEnemyTurn_1", SKILL_UNIT_SET_ENEMY_TURN, {{Turn, 1}}},
        {"MEnemyTurn_2", SKILL_UNIT_SET_ENEMY_TURN, {}},
        {"MEnemyTurn_3", SKILL_UNIT_SET_ENEMY_TURN, {{Turn, 3}}},
        {"MEnemyTurn_4", SKILL_UNIT_SET_ENEMY_TURN, {{Turn, 4}}},
        {"MEnemyTurn_5", SKILL_UNIT_SET_ENEMY_TURN, {{Turn, 5}}},
        {"MEnemyTurn_6", SKILL_UNIT_SET_ENEMY_TURN, {{Turn, 6}}},
        // block changes: the target attribute, and half the blocks
        {"BlockChange_R", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 1}}},
        {"BlockChange_S", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 2}}},
        {"BlockChange_G", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 3}}},
        {"BlockChange_P", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 4}}},
        {"BlockChange_B", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 5}}},
        {"BlockRandom", SKILL_UNIT_CHANGE_BLOCK, {}},
        {"BlockChange50_R", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 1}, {BlockShare, 0.5}}},
        {"BlockChange50_S", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 2}, {BlockShare, 0.5}}},
        {"BlockChange50_G", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 3}, {BlockShare, 0.5}}},
        {"BlockChange50_P", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 4}, {BlockShare, 0.5}}},
        {"BlockChange50_B", SKILL_UNIT_CHANGE_BLOCK, {{BlockTarget, 5}, {BlockShare, 0.5}}},
        // per block on the board: the value per block, the heal per block without the cap
        {"BlockCountAttack_500", kDamage | kByCount, {{Value, 500}}},
        {"BlockCountAttack_1000", kDamage | kByCount, {{Value, 1000}}},
        {"BlockCountAttack_2000", kDamage | kByCount, {{Value, 2000}}},
        {"BlockCountHeal_25", kHeal | kByCount, {{PartyHp, 4025}}},
        {"BlockCountHeal_30", kHeal | kByCount, {{PartyHp, 4030}}},
        {"BlockCountHeal_50", kHeal | kByCount, {{PartyHp, 4050}}},
        {"BlockCountHeal_75", kHeal | kByCount, {{PartyHp, 4075}}},
        {"BlockCountHeal_100", kHeal | kByCount, {{PartyHp, 4100}}},
        {"BlockCountHeal_100", kHeal | kByCount, {{PartyHp, 10050}}, 9950},
        // the card attack buff: 1200 times the multiplier in single precision (1200 × 1.3f is
        // 1559.99994 exactly, 1560 once rounded to single precision)
        {"CardAttup_x1.1", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 1320}}},
        {"CardAttup_x1.2", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 1440}}},
        {"CardAttup_x1.25", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 1500}}},
        {"CardAttup_x1.3", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 1560}}},
        {"CardAttup_x1.5", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 1800}}},
        {"CardAttup_x1.75", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 2100}}},
        {"CardAttup_x2", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 2400}}},
        {"CardAttup_x2.5", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 3000}}},
        {"CardAttup_x3", SKILL_UNIT_CARD_ATTACK_UP, {{Value, 3600}}},
    };
    return table;
}

TEST_F(KeywordTable, EachKeywordChangesItsValuesAndSetsItsKinds) {
    // The values a slot starts from, before any keyword.
    const State filledState = {1200, 4000, 600, 2, 9, 1.0, 0, 0, 0, 0, 1.0, 1, 0, 0, 0, 0};
    std::set<std::string> seen;
    for (const Row& r : rows()) {
        battle->setPartyHp(r.partyHp);
        kvActiveSkillLayer* l = filled({r.keyword});
        State expected = filledState;
        expected[PartyHp] = r.partyHp;
        for (const auto& [field, value] : r.changes)
            expected[field] = value;
        ASSERT_EQ(stateOf(l)[Value], 1200) << "filled from the caster";
        l->runPropertyFunctions(0);
        const State got = stateOf(l);
        for (int f = 0; f < kFields; ++f)
            EXPECT_EQ(got[f], expected[f]) << r.keyword << " at HP " << r.partyHp << ": " << kFieldNames[f];
        EXPECT_EQ(l->getPropertyFlags(0), r.flags) << r.keyword;
        EXPECT_EQ(l->getPropertyFlags(1), 0u) << r.keyword << ": only the slot it ran for";
        seen.insert(r.keyword);
    }
    EXPECT_EQ(seen.size(), kvActiveSkillLayer::propertyTable().size()) << "a row for every keyword";
}

// Keywords of one slot run in list order on the same values; the other slot keeps its own.
TEST_F(KeywordTable, KeywordsChainInListOrderWithinTheirSlot) {
    kvActiveSkillLayer* l = filled({"damage_x3", "B", "no_defense"});
    l->addPropertyFunction(1, l, card(0)->getActiveSkillMgr()->propertyTable().at("G"));
    l->runPropertyFunctions(0);
    EXPECT_EQ(l->values().value, 3600u);
    EXPECT_EQ(l->modifier(0).attribute, 5);
    EXPECT_EQ(l->modifier(0).ignoreDefense, 1);
    EXPECT_EQ(l->getPropertyFlags(0), kDamage | kAttr);
    EXPECT_EQ(l->modifier(1).attributeMask, 0u);
    l->runPropertyFunctions(1);
    EXPECT_EQ(l->modifier(1).attributeMask, 8u);
    EXPECT_EQ(l->modifier(1).attribute, 3);
    EXPECT_EQ(l->getPropertyFlags(1), kAttr);
    EXPECT_EQ(l->modifier(0).attributeMask, 32u) << "slot 0 keeps its blue";

    kvActiveSkillLayer* both = filled({"R", "B", "card"});
    both->runPropertyFunctions(0);
    EXPECT_EQ(both->modifier(0).attributeMask, 34u);
    EXPECT_EQ(both->modifier(0).attribute, 1) << "the last letter sets the attribute";
}

// The damage of a slot on a monster: A × V in single precision, less the defense, 1 when the
// attack does not exceed it, cut toward zero. Advantage 2.0, disadvantage 0.5 in the game data.
TEST_F(KeywordTable, DamageOnAMonsterAfterAttributeAndDefense) {
    // Seven red blocks.
    setBoard({"1353531", "5315353", "3531535", "5353135", "1535351"});
    ASSERT_EQ(game->GetBlockCount(2), 7);
    const struct {
        const char* what;
        std::vector<const char*> keywords;
        int casterAttack, monsterAttribute;
        unsigned defense;
        unsigned long damage;
    } rows[] = {
        {"3600 against defense 500", {"damage_x3"}, 1200, 1, 500, 3100},
        {"defense ignored", {"damage_x3", "no_defense"}, 1200, 1, 500, 3600},
        {"silver on red at 0.5: 500 against 600 gives 1", {"damage_1000", "S"}, 1200, 1, 600, 1},
        {"an attack equal to the defense gives 1", {"damage_x1", "S"}, 1200, 1, 600, 1},
        {"x - D of 0.5 is not raised", {"damage_x1", "S"}, 1201, 1, 600, 0},
        {"x - D of 1.5 is cut to 1", {"damage_x1", "S"}, 1203, 1, 600, 1},
        {"blue on red at 2.0", {"damage_1000", "B"}, 1200, 1, 600, 1400},
        {"red on blue at 0.5", {"damage_1000"}, 1200, 5, 0, 500},
        {"attributes ignored", {"damage_1000", "S", "ignore"}, 1200, 1, 600, 400},
        {"500 for each of the seven red blocks", {"BlockCountAttack_500", "R"}, 1200, 1, 600, 2900},
        {"a share of the current HP", {"damage_byMonHP_25"}, 1200, 1, 0, 2000},
    };
    for (const auto& r : rows) {
        auto m = wave({{.attr = r.monsterAttribute, .hp = 10000, .defense = r.defense}});
        ASSERT_FALSE(m.empty());
        MonsterInfomation* target = m.back();
        target->getGaugeLayer()->getoutDamage(2000);
        card(0)->setAttack(r.casterAttack);
        kvActiveSkillLayer* l = kvActiveSkillLayer::create();
        l->setOwner(card(0));
        for (const char* k : r.keywords)
            l->addPropertyFunction(0, l, card(0)->getActiveSkillMgr()->propertyTable().at(k));
        l->setMonsterProperty(0, target);
        l->runPropertyFunctions(0);
        l->applyMonsterProperty(0, target);
        EXPECT_EQ(8000u - target->getCurrentHp(), r.damage) << r.what;
        EXPECT_EQ(target->getPredictedHp(), target->getCurrentHp()) << r.what;
    }
}

// A party slot hands its heal to the battle layer and leaves one buff per kind, with the skill as
// its id and the duration as its turns.
TEST_F(KeywordTable, PartyEffectsBecomeHealsAndBuffs) {
    auto partySlot = [&](std::initializer_list<const char*> keywords) {
        battle->RemoveAllBuffSkillData();
        kvActiveSkillLayer* l = filled(keywords);
        l->setSkillIdx(77);
        l->setDuration(4);
        l->setPropertyToCard(0);
        return battle->GetBuffSkillData();
    };
    auto only = [](const std::vector<BUFF_SKILL_DATA*>& buffs, int kind) -> BUFF_SKILL_DATA* {
        EXPECT_EQ(buffs.size(), 1u) << kind;
        if (buffs.size() != 1)
            return nullptr;
        EXPECT_EQ(buffs[0]->getKind(), kind);
        EXPECT_EQ(buffs[0]->getSkillId(), 77) << kind;
        EXPECT_EQ(buffs[0]->getTurns(), 4) << kind;
        return buffs[0];
    };

    EXPECT_TRUE(partySlot({"heal_500"}).empty());
    EXPECT_EQ(battle->getPartyHp(), 4500u);
    battle->setPartyHp(10000);
    partySlot({"heal_500"});
    EXPECT_EQ(battle->getPartyHp(), 10000u) << "nothing missing, nothing healed";

    auto* cut = dynamic_cast<BUFF_REDUCE_DAMAGE*>(only(partySlot({"dmgreduceA_x0.75", "R", "B"}), 128));
    ASSERT_NE(cut, nullptr);
    EXPECT_FLOAT_EQ(cut->getRate(), 0.25f);
    EXPECT_EQ(cut->getAttributeMask(), 34);

    auto* fast = dynamic_cast<BUFF_REDUCE_EXPLOSION_TIME*>(only(partySlot({"ExplTimeReduceA_x0.5"}), 2048));
    ASSERT_NE(fast, nullptr);
    EXPECT_FLOAT_EQ(fast->getRate(), 0.5f);
    EXPECT_FLOAT_EQ(battle->getExplosionTime(), 0.5f) << "recomputed: half the base of 1 s";

    auto* time = dynamic_cast<BUFF_INCREASE_PUZZLE_TIME*>(only(partySlot({"TTbonusA_+2"}), 4096));
    ASSERT_NE(time, nullptr);
    EXPECT_FLOAT_EQ(time->getSeconds(), 2.0f);
    EXPECT_FLOAT_EQ(battle->GetModifiedPuzzleTimeWithBuff(), 6.5f) << "recomputed: 4.5 s and 2";

    auto* mend = dynamic_cast<BUFF_HEAL*>(only(partySlot({"HealOT_byParty_x2"}), 8192));
    ASSERT_NE(mend, nullptr);
    EXPECT_EQ(mend->getAmount(), 100);

    // Attack buffs go to the cards of the mask's attributes or of the card-type mask.
    for (int slot = 0; slot < 5; ++slot)
        card(slot)->getStaticInfo().cardType = slot == 2 ? 1 : slot == 3 ? 2 : 0;
    auto* up =
        dynamic_cast<BUFF_ATTACK_UP*>(only(partySlot({"CardAttup_x2", "R", "B", "CardTypeValue1"}), 32768));
    ASSERT_NE(up, nullptr);
    EXPECT_FLOAT_EQ(up->getRate(), 2.0f) << "2400 ÷ 1200";
    EXPECT_EQ(up->getAttributeMask(), 34);
    EXPECT_EQ(up->getCardTypeMask(), 2);
    EXPECT_EQ(card(0)->GetTotalAttackValue(), 2400) << "red";
    EXPECT_EQ(card(1)->GetTotalAttackValue(), 120);
    EXPECT_EQ(card(2)->GetTotalAttackValue(), 280) << "type 1";
    EXPECT_EQ(card(3)->GetTotalAttackValue(), 160) << "type 2";
    EXPECT_EQ(card(4)->GetTotalAttackValue(), 360) << "blue";
    battle->RemoveAllBuffSkillData();
    EXPECT_EQ(card(4)->GetTotalAttackValue(), 180);

    // A layer whose card has gone: rate 1.0, no card changes.
    kvActiveSkillLayer* orphan = filled({"CardAttup_x2", "R"});
    orphan->setOwner(nullptr);
    orphan->setPropertyToCard(0);
    ASSERT_EQ(battle->GetBuffSkillData().size(), 1u);
    EXPECT_FLOAT_EQ(dynamic_cast<BUFF_ATTACK_UP*>(battle->GetBuffSkillData()[0])->getRate(), 1.0f);
    EXPECT_EQ(card(0)->GetTotalAttackValue(), 1200);
}

// A board slot changes the blocks of each attribute of its mask, or every block when the mask
// holds all of them; the values are idle again afterwards.
TEST_F(KeywordTable, BoardEffectsChangeTheBlocksOfTheMask) {
    setBoard({"1353531", "5315353", "3531535", "5353135", "1535351"});
    ASSERT_EQ(game->GetBlockCount(2), 7);
    kvActiveSkillLayer* l = filled({"BlockChange_S", "G", "B"});
    l->setPropertyToCustom(0);
    EXPECT_EQ(game->GetBlockCount(4), 28) << "green and blue turned silver";
    EXPECT_EQ(game->GetBlockCount(2), 7) << "red is not in the mask";
    kvActiveSkillLayer* red = filled({"BlockChange_S", "R"});
    red->setPropertyToCustom(0);
    EXPECT_EQ(game->GetBlockCount(4), 35);
    EXPECT_EQ(l->getPropertyFlags(0), 0u);
    EXPECT_EQ(l->getBlockChangeTarget(), 0);
    EXPECT_EQ(l->modifier(0).attributeMask, 0u);
    // A caster of attribute 6 (all) names every block through "card".
    setBoard({"3525152", "5152535", "3525152", "5152535", "3525152"});
    card(0)->setAttribute(6);
    kvActiveSkillLayer* all = filled({"BlockChange_P", "card"});
    all->setPropertyToCustom(0);
    EXPECT_EQ(game->GetBlockCount(16), 35);
    card(0)->setAttribute(1);
}

// A monster slot lays its debuffs: damage over time in the caster's colour and not multiplied by
// the blocks; a kill clears the player's aim.
TEST_F(KeywordTable, MonsterEffectsLayDebuffsAndAKillClearsTheAim) {
    setBoard({"1353531", "5315353", "3531535", "5353135", "1535351"});
    // 500 a block, doubled: 1000.
    kvActiveSkillLayer* venom = filled({"BlockCountAttack_500", "DOT_byCardAtt_x2", "R", "ignore"});
    venom->setSkillIdx(130);
    venom->setDuration(3);
    venom->runPropertyFunctions(0);
    venom->applyMonsterProperty(0, mobs[0]);
    const MONSTER_INFO::EXTRA_STAT* dot = mobs[0]->HaveSkillUnit(SKILL_UNIT_DOT);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->dotDamage, 1000u) << "the value, not 7 blocks of it";
    EXPECT_EQ(dot->attribute, 1);
    EXPECT_EQ(dot->attack.get(), 0);
    EXPECT_EQ(dot->defense.get(), 0);
    EXPECT_EQ(dot->turnChange.get(), 0);
    EXPECT_EQ(dot->turns.get(), 3);
    EXPECT_EQ(dot->skillIdx.get(), 130);
    // The hit: 1000 for each of the 7 red blocks at factor 1.0, less 600; it is the wave's largest.
    EXPECT_EQ(mobs[0]->getCurrentHp(), 8000u - 6400u);
    EXPECT_STREQ(mobs[0]->getGaugeLayer()->getAnimationManager()->getRunningSequenceName(),
                 "ANI_MONSTER_DAMAGE");
    EXPECT_STREQ(mobs[0]->getMonsterLayer()->getAnimationManager()->getRunningSequenceName(), "BEATEN");

    // Defense reduction and turn delay records carry the skill; the delay shows on the gauge.
    activeSkill(431, "one", "TurnDelay_2", "", "", "", "", "3", "BATTLE_SKILL_HIT.ccbi",
                "BT_MBUFF_FRAME.png");
    kvActiveSkillLayer* slow = filled({"TurnDelay_2", "DefenseReduce_x0.5"});
    slow->setSkillIdx(431);
    slow->runPropertyFunctions(0);
    slow->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(mobs[0]->getTurn(), 4);
    const MONSTER_INFO::EXTRA_STAT* delay = mobs[0]->HaveSkillUnit(SKILL_UNIT_TURN_DELAY);
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->turnChange.get(), 2);
    EXPECT_EQ(delay->turns.get(), 4);
    EXPECT_EQ(delay->attack.get(), 0);
    EXPECT_EQ(delay->defense.get(), 0);
    EXPECT_EQ(delay->skillIdx.get(), 431);
    const MONSTER_INFO::EXTRA_STAT* armour = mobs[0]->HaveSkillUnit(SKILL_UNIT_REDUCE_DEFENSE);
    ASSERT_NE(armour, nullptr);
    EXPECT_EQ(armour->defense.get(), -300);
    EXPECT_EQ(armour->turns.get(), 4) << "the delay's new counter became the duration";
    EXPECT_EQ(armour->skillIdx.get(), 431);
    ASSERT_EQ(mobs[0]->getGaugeLayer()->debuffIcons().count(431), 1u);
    EXPECT_EQ(mobs[0]->getGaugeLayer()->debuffIcons().at(431)->getShownTurns(), 4u);

    volleys()->SetAimTargeting(mobs[0]);
    RECOVER_BATTLE::kvStageInfo* record = kvBattleRecoverMgr::sharedInstance()->AddStageInfo();
    record->maxDamage = 5000;
    record->maxDamageAttribute = 4;
    kvActiveSkillLayer* small = filled({"damage_1000", "B"});
    small->runPropertyFunctions(0);
    small->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(record->maxDamage, 5000u) << "1000 less the reduced defense 300 is no record";
    kvActiveSkillLayer* end = filled({"damage_35000", "B"});
    end->runPropertyFunctions(0);
    end->applyMonsterProperty(0, mobs[0]);
    EXPECT_EQ(mobs[0]->getCurrentHp(), 0u);
    EXPECT_EQ(mobs[0]->getPredictedHp(), 0u);
    EXPECT_EQ(volleys()->GetAimTarget(), nullptr);
    EXPECT_EQ(record->maxDamage, 34700u) << "35000 less the reduced defense 300";
    EXPECT_EQ(record->maxDamageAttribute, 5);
    kvBattleRecoverMgr::sharedInstance()->ClearData();
}

} // namespace
