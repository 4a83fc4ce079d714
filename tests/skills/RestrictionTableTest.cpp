// The usability checks by restriction id: the id when the skill is blocked, 1 when it may be used,
// 11 when a monster check finds no live target.
#include "SkillFixture.h"

#include "units/BUFF_ATTACK_UP.h"
#include "units/BUFF_HEAL.h"
#include "units/BUFF_INCREASE_PUZZLE_TIME.h"
#include "units/BUFF_REDUCE_DAMAGE.h"
#include "units/BUFF_REDUCE_EXPLOSION_TIME.h"
#include "units/SKILL_UNIT_TYPE.h"
#include "units/kvActiveSkillMgr.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class RestrictionTable : public SkillFixture {
protected:
    // A debuff of the given kind on a monster, for one turn.
    static void debuff(MonsterInfomation* m, unsigned long kind) {
        // The last argument is the number of turns. With 1, a single TurnDownExtraStat call ends
        // the debuff, which the table loop relies on between rows.
        MONSTER_INFO::EXTRA_STAT stat(0, 0, 0, 0, 0, 1);
        stat.kind = kind;
        m->AddExtraStat(stat);
    }
    // A held party buff of the given kind, with no turns left: the turns do not matter.
    void buff(int kind) {
        BUFF_SKILL_DATA* b = nullptr;
        switch (kind) {
        case SKILL_UNIT_REDUCE_DAMAGE:
            b = new BUFF_REDUCE_DAMAGE();
            break;
        case SKILL_UNIT_REDUCE_EXPL_TIME:
            b = new BUFF_REDUCE_EXPLOSION_TIME();
            break;
        case SKILL_UNIT_INCREASE_PUZZLE_TIME:
            b = new BUFF_INCREASE_PUZZLE_TIME();
            break;
        case SKILL_UNIT_HEAL_OVER_TIME:
            b = new BUFF_HEAL();
            break;
        // SKILL_UNIT_CARD_ATTACK_UP comes here, and so would a kind without a case of its own,
        // which would then count as an attack buff.
        default:
            b = new BUFF_ATTACK_UP();
            break;
        }
        b->setTurns(0);
        battle->AddBuffSkillData(b);
    }
};

// Blocking states are paired with near misses, such as the same debuff on a monster outside the
// target or a buff of another kind, so a check that looks at too much fails as well as one that
// looks at too little.
TEST_F(RestrictionTable, EachIdBlocksOnlyOnItsOwnCondition) {
    // Skill 400 + id: the id as restriction, aimed at red monsters, with green as its block colour.
    for (int id = 2; id <= 12; ++id)
        activeSkill(400 + id, "mon_R", "damage_x1", "G", std::to_string(id));
    // With two target words, red and blue monsters both count. Skill 403 aims at red alone, so the
    // same debuff on the blue monster gives 1 there and 3 here.
    activeSkill(420, "mon_R", "damage_x1", "G", "3", "mon_B");
    activeSkill(421, "all", "damage_x1", "R&B", "5");
    // The word "one" gives monster mask 0, so no monster matches and the answer is 11, even while
    // a red monster carries the delay that restriction 6 looks for.
    activeSkill(422, "one", "damage_x1", "", "6");
    activeSkill(423, "mon_P", "damage_x1", "", "11");
    activeSkill(424, "all", "damage_x1", "", "11");
    activeSkill(425, "mon_R", "damage_x1", "G", "");
    activeSkill(426, "mon_R", "damage_x1", "G", "1");
    // Restriction 7 looks for the colour the skill changes, not the one it makes. This skill turns
    // blue into red and is usable on a board without red; the next one needs red and answers 7.
    activeSkill(427, "block", "BlockChange_R", "B", "7");
    activeSkill(428, "block", "BlockChange_S", "R", "7");
    buildParty();
    battle->setPartyMaxHp(1000);
    battle->setPartyHp(999);
    // No green on the board: only silver and blue blocks.
    setBoard({"2525252", "5252525", "2525252", "5252525", "2525252"});
    kvActiveSkillMgr* skills = card(0)->getActiveSkillMgr();

    // With no live monster the monster checks find no target.
    for (int id : {3, 5, 6, 11})
        EXPECT_EQ(skills->CanUseThisSkill(400 + id), 11) << id << " without monsters";

    // Two red monsters and a blue one.
    auto mobs = wave({{.attr = 1}, {.attr = 1}, {.attr = 5}});
    ASSERT_EQ(mobs.size(), 3u);
    struct Row {
        const char* what;
        int skill;
        std::function<void()> setUp;
        int expected;
    };
    const std::vector<Row> rows = {
        {"2: one point below the maximum", 402, [] {}, 1},
        {"2: at full HP", 402, [&] { battle->setPartyHp(1000); }, 2},
        {"3: no debuff on the red ones", 403, [] {}, 1},
        {"3: the second red one has a defense debuff", 403,
         [&] { debuff(mobs[1], SKILL_UNIT_REDUCE_DEFENSE); }, 3},
        {"3: another kind of debuff", 403, [&] { debuff(mobs[0], SKILL_UNIT_DOT); }, 1},
        {"3: only the blue one has it, and red is the target", 403,
         [&] { debuff(mobs[2], SKILL_UNIT_REDUCE_DEFENSE); }, 1},
        {"3: the blue one has it, and blue is a target too", 420,
         [&] { debuff(mobs[2], SKILL_UNIT_REDUCE_DEFENSE); }, 3},
        {"5: no damage over time", 405, [] {}, 1},
        {"5: damage over time on a red one", 405, [&] { debuff(mobs[0], SKILL_UNIT_DOT); }, 5},
        {"5: on every monster: the blue one counts", 421, [&] { debuff(mobs[2], SKILL_UNIT_DOT); }, 5},
        {"6: no delay", 406, [] {}, 1},
        {"6: a delay on a red one", 406, [&] { debuff(mobs[1], SKILL_UNIT_TURN_DELAY); }, 6},
        {"6: \"one\" names no attribute: nothing matches", 422,
         [&] { debuff(mobs[0], SKILL_UNIT_TURN_DELAY); }, 11},
        {"4: no buff", 404, [] {}, 1},
        {"4: a damage cut held", 404, [&] { buff(SKILL_UNIT_REDUCE_DAMAGE); }, 4},
        {"4: another buff held", 404, [&] { buff(SKILL_UNIT_HEAL_OVER_TIME); }, 1},
        {"8: an explosion-time buff held", 408, [&] { buff(SKILL_UNIT_REDUCE_EXPL_TIME); }, 8},
        {"8: another buff held", 408, [&] { buff(SKILL_UNIT_INCREASE_PUZZLE_TIME); }, 1},
        {"9: a puzzle-time buff held", 409, [&] { buff(SKILL_UNIT_INCREASE_PUZZLE_TIME); }, 9},
        {"9: another buff held", 409, [&] { buff(SKILL_UNIT_REDUCE_EXPL_TIME); }, 1},
        {"10: an attack buff held", 410, [&] { buff(SKILL_UNIT_CARD_ATTACK_UP); }, 10},
        {"10: another buff held", 410, [&] { buff(SKILL_UNIT_HEAL_OVER_TIME); }, 1},
        {"12: a heal-over-time buff held", 412, [&] { buff(SKILL_UNIT_HEAL_OVER_TIME); }, 12},
        {"12: another buff held", 412, [&] { buff(SKILL_UNIT_CARD_ATTACK_UP); }, 1},
        {"no restriction", 425, [&] { battle->setPartyHp(1000); }, 1},
        {"restriction \"1\" is none", 426, [&] { battle->setPartyHp(1000); }, 1},
        {"7: a blue block", 427, [] {}, 1},
        {"7: no red block", 428, [] {}, 7},
        {"7: a red block", 428,
         [&] {
             // The loop does not put the board back, so this red block stays until the next
             // setBoard call. The row that expects no red block therefore has to come before this
             // one.
             setBoard({"1525252", "5252525", "2525252", "5252525", "2525252"});
         },
         1},
        {"7: no green block", 407, [] {}, 7},
        {"7: a green block", 407,
         [&] {
             setBoard({"3525252", "5252525", "2525252", "5252525", "2525252"});
         },
         1},
        {"11: red monsters live", 411, [] {}, 1},
        {"11: no purple one", 423, [] {}, 11},
        {"11: every monster", 424, [] {}, 1},
    };
    for (const Row& r : rows) {
        // Each row starts without buffs or debuffs and one point below full HP, so no earlier row
        // can cause its answer through them.
        battle->RemoveAllBuffSkillData();
        battle->setPartyHp(999);
        for (MonsterInfomation* m : mobs) {
            m->TurnDownExtraStat(); // the last row's debuffs end
            // A debuff given more than one turn would survive the single count-down and reach the
            // next row, so the test stops here instead of comparing against a mixed state.
            ASSERT_TRUE(m->getExtraStats().empty());
        }
        r.setUp();
        EXPECT_EQ(skills->CanUseThisSkill(r.skill), r.expected) << r.what;
    }
}

// The monster mask of a skill's two target words.
TEST_F(RestrictionTable, TargetWordsGiveTheMonsterMask) {
    // Each mon_ word sets the bit of its attribute number: red is 1, so 1 << 1 = 2, and blue is 5,
    // so 1 << 5 = 32. Two such words combine, as in mon_G with mon_P: 8 + 16 = 24. The word "all"
    // gives 64 and absorbs mon_R, so the result is not 66. Words that name no monster attribute,
    // such as "one", "user" and "block", add 0.
    const struct {
        const char* first;
        const char* second;
        int mask;
    } rows[] = {
        {"mon_R", "", 2},  {"mon_S", "", 4},       {"mon_G", "", 8},     {"mon_P", "", 16},
        {"mon_B", "", 32}, {"mon_G", "mon_P", 24}, {"all", "mon_R", 64}, {"one", "user", 0},
        {"block", "", 0},  {"", "mon_S", 4},
    };
    // Both loops count up from 440 in table order, so a row's skill id is 440 plus its position,
    // and the second loop must start from the same number.
    int idx = 440;
    for (const auto& r : rows)
        activeSkill(idx++, r.first, "damage_x1", "", "", r.second);
    buildParty();
    idx = 440;
    for (const auto& r : rows)
        EXPECT_EQ(card(0)->getActiveSkillMgr()->GetTargetAttribute(idx++), r.mask)
            << r.first << " " << r.second;
}

} // namespace
